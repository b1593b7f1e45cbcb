// The theme operations of the settings store: applying a theme file and restoring the saved one.

#include "SettingsStore.h"

#include "CurrentTheme.h"
#include "ThemeFile.h"
#include "ThemeName.h"
#include "ThemesFolder.h"

namespace
{
// Only a name that cleaning leaves unchanged (no separator, no drive, no removed character, at
// most 60 characters) is looked up; anything else is never used to build a path.
std::optional<Theme> readSavedTheme (const juce::String& storedName)
{
    if (storedName.isEmpty() || legalThemeName (storedName) != storedName)
        return std::nullopt;

    return readThemeFile (themeFileNamed (storedName));
}
} // namespace

bool SettingsStore::applyThemeFile (const juce::File& file)
{
    const auto theme = readThemeFile (file);

    if (! theme.has_value())
        return false;

    currentThemeFileName() = file.getFileName();
    storeThemeFileName (currentThemeFileName());
    replaceCurrentPalette (theme->colours);
    return true;
}

void SettingsStore::loadSavedTheme()
{
    const auto storedName = readThemeFileName();
    const auto theme = readSavedTheme (storedName);

    currentThemeFileName() = theme.has_value() ? storedName : juce::String();
    replaceCurrentPalette (theme.has_value() ? theme->colours : turquesaPalette);
}
