// The theme operations of the settings store: applying a theme file and restoring the saved one.

#include "SettingsStore.h"

#include "CurrentTheme.h"
#include "ThemeFile.h"
#include "ThemeName.h"
#include "ThemesFolder.h"

namespace
{
bool isCleanName (const juce::String& name)
{
    return name.isNotEmpty() && legalThemeName (name) == name;
}

// A stored name is looked up only when cleaning leaves it unchanged (no separator, no drive, no
// removed character), either whole or in the part before the theme extension: a theme saved under
// a name of up to 60 characters gets a file name of up to 67, and must come back at the next start.
bool isUsableStoredName (const juce::String& name)
{
    return isCleanName (name)
        || (name.endsWith (themeFileExtension) && isCleanName (name.dropLastCharacters (juce::String (themeFileExtension).length())));
}

// Anything but a usable name is never used to build a path.
std::optional<Theme> readSavedTheme (const juce::String& storedName)
{
    if (! isUsableStoredName (storedName))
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
