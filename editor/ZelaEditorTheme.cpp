// The theme editor's window, opened and closed from the plug-in window.

#include "ZelaEditor.h"

#include "SettingsStore.h"

void ZelaEditor::openThemeEditor()
{
    themeWindow.reset(); // before the editor it shows

    themeEditor = std::make_unique<ui::tema::Editor> (settings);
    themeEditor->onChange = [this] { refreshTheme(); };
    themeEditor->onDone = [this] { closeThemeEditor(); };
    themeWindow = std::make_unique<fam::VentanaTema> (*themeEditor, *this, [this] { themeEditor->cancel(); });
}

void ZelaEditor::closeThemeEditor()
{
    themeWindow.reset();
    themeEditor.reset();
    refreshTheme();
}
