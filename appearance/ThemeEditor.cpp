// The theme editor's working theme: construction, live colours, the picker, save and cancel.

#include "ThemeEditor.h"

#include "ButtonProperties.h"
#include "CurrentTheme.h"
#include "Fonts.h"
#include "LivePicker.h"
#include "SettingsStore.h"
#include "ThemeEditorTexts.h"
#include "ThemeFile.h"
#include "ThemeName.h"
#include "ThemeSwatch.h"
#include "ThemesFolder.h"

namespace
{
bool isRole (int index)
{
    return index >= 0 && index < numRoles;
}

RoleIndex roleAt (int index)
{
    return allRoles[static_cast<size_t> (index)];
}

void showSaveFailure (bool english)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            themeEditorTexts::failureTitle.text (english),
                                            themeEditorTexts::failureMessage.text (english));
}
} // namespace

namespace ui::tema
{
// The editor starts from a copy of the theme in force. Edits reach a file and the stored setting
// only through save, although setRoleColour shows them in currentPalette at once.
Editor::Editor (SettingsStore& store)
    : settings (&store), working (snapshotTheme())
{
    const auto english = settings->isEnglish();

    for (int i = 0; i < numRoles; ++i)
    {
        auto& swatch = swatches[static_cast<size_t> (i)];
        swatch = std::make_unique<Swatch>();
        swatch->colour = working.colours[roleAt (i)];
        swatch->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // The index is captured by value, so each swatch opens the picker for its own role.
        swatch->onClick = [this, i] { openPicker (i); };
        addAndMakeVisible (*swatch);
    }

    nameField.setFont (boldFont (13.0f));
    // The built-in theme has an empty name, so the field then starts with the default one; false
    // means no text-change message is sent.
    nameField.setText (working.name.isNotEmpty() ? working.name : themeEditorTexts::defaultName.text (english), false);
    nameField.setInputRestrictions (maxThemeNameLength);
    addAndMakeVisible (nameField);

    saveButton.setButtonText (themeEditorTexts::saveCaption.text (english));
    cancelButton.setButtonText (themeEditorTexts::cancelCaption.text (english));
    folderButton.setButtonText (themeEditorTexts::folderCaption.text (english));
    setCaptionColour (saveButton, working.colours.acento);
    saveButton.onClick = [this] { save(); };
    cancelButton.onClick = [this] { cancel(); };
    folderButton.onClick = [] { openThemesFolder(); };

    for (auto* button : { &saveButton, &cancelButton, &folderButton })
        addAndMakeVisible (button);
}

// Defined where Swatch is a complete type, as deleting the swatches through unique_ptr requires.
Editor::~Editor() = default;

// Updates the working theme, the swatch and the live palette together so that they agree. A number
// outside 0 to 7 is dropped before anything changes.
void Editor::setRoleColour (int role, juce::Colour colour)
{
    if (! isRole (role))
        return;

    const auto opaque = colour.withAlpha ((juce::uint8) 0xff);
    working.colours[roleAt (role)] = opaque;
    swatches[static_cast<size_t> (role)]->colour = opaque;
    currentPalette = working.colours; // a live preview: the generation stays, onChange tells the owner
    // The Save caption uses the accent colour and has to follow when the edited role is acento.
    setCaptionColour (saveButton, working.colours.acento);

    if (onChange != nullptr)
        onChange();

    repaint();
}

void Editor::openPicker (int role)
{
    if (! isRole (role))
        return;

    auto picker = std::make_unique<LivePicker> (working.colours[roleAt (role)]);

    // The picker outlives the editor when the editor goes while the call-out box is open.
    picker->onColourChanged = [editor = juce::Component::SafePointer<Editor> (this), role] (juce::Colour colour) {
        if (editor != nullptr)
            editor->setRoleColour (role, colour);
    };

    // The call-out box takes ownership of the picker. With no parent component it opens on the
    // desktop, which is why the swatch's bounds are given in screen coordinates.
    juce::CallOutBox::launchAsynchronously (std::move (picker), swatches[static_cast<size_t> (role)]->getScreenBounds(),
                                            nullptr);
}

// On failure the editor stays open with its colours, so the user can try again. On success finish
// may already have deleted this object, so callers must not use it after true.
bool Editor::save()
{
    const auto english = settings->isEnglish();
    const auto cleaned = legalThemeName (nameField.getText());
    // Cleaning can leave nothing, for instance from an empty field, and a theme file needs a name.
    working.name = cleaned.isNotEmpty() ? cleaned : themeEditorTexts::defaultName.text (english);

    const auto file = themeFileNamed (working.name + themeFileExtension);

    // The file is written first because applyThemeFile reads the colours back from it; if writing
    // fails, it is not called and the stored theme name stays as it was.
    if (writeThemeFile (working, file) && settings->applyThemeFile (file))
    {
        finish();
        return true;
    }

    showSaveFailure (english);
    return false;
}

void Editor::cancel()
{
    // The live preview has overwritten currentPalette, so the stored theme is loaded again, which
    // also raises the generation. This comes before finish, after which the editor may be gone.
    settings->loadSavedTheme();
    finish();
}

// The owner deletes the editor from onDone, so the call runs on a copy.
void Editor::finish()
{
    const auto done = onDone;

    if (done != nullptr)
        done();
}
} // namespace ui::tema
