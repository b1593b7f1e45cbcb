#pragma once

#include "AppearanceTest.h"
#include "ComponentSearch.h"

#include "SettingsStore.h"
#include "ThemeFile.h"
#include "ThemeEditor.h"
#include "ThemeSwatch.h"

#include <memory>

/** Base of the theme editor and theme window tests: an editor bound to the process's settings
    store, in English unless a test says otherwise, that counts its onChange and onDone calls. */
class ThemeEditorTest : public AppearanceTest
{
protected:
    void SetUp() override
    {
        AppearanceTest::SetUp();
        setEnglish (true);
    }

    void TearDown() override
    {
        editor.reset();
        AppearanceTest::TearDown();
    }

    static void setEnglish (bool english)
    {
        settings.storeFlag (settings.languageCache, "lang", english ? 1 : 0);
    }

    /** A new editor from the current state, replacing any earlier one. */
    ui::tema::Editor& openEditor()
    {
        editor = std::make_unique<ui::tema::Editor> (settings);
        editor->onChange = [this] { ++changes; };
        editor->onDone = [this] { ++dones; };
        return *editor;
    }

    juce::TextEditor& nameField() const { return *childrenOfType<juce::TextEditor> (*editor).at (0); }

    std::vector<ui::tema::Editor::Swatch*> swatches() const { return childrenOfType<ui::tema::Editor::Swatch> (*editor); }

    juce::Button& button (const juce::String& caption) const
    {
        auto* found = childButtonCaptioned (*editor, caption);
        jassert (found != nullptr);
        return *found;
    }

    /** A theme file in the themes folder with turquesa colours but the given accent. */
    juce::File writeTheme (const juce::String& fileName, juce::Colour accent)
    {
        auto palette = turquesaPalette;
        palette.acento = accent;
        const auto file = folders.themes().getChildFile (fileName);
        EXPECT_TRUE (writeThemeFile ({ "x", palette }, file));
        return file;
    }

    std::unique_ptr<ui::tema::Editor> editor;
    int changes = 0, dones = 0;
};
