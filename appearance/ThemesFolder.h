#pragma once

#include <juce_core/juce_core.h>

/** The extension of theme files. */
constexpr auto themeFileExtension = ".octema";

/** Orvalcanto/Temas inside the user's documents folder. Neither reading nor listing creates it. */
juce::File themesFolder();

/** The file of the given plain file name directly inside the themes folder. The name is always
    taken as a child name: a leading "~" or "/" never leads outside the folder. */
juce::File themeFileNamed (const juce::String& fileName);

/** The theme files directly inside the themes folder, sorted by file name in natural order
    ignoring case (a name ending in 2 before the same name ending in 10). */
juce::Array<juce::File> listThemeFiles();

/** Creates the themes folder if needed and shows it in the system's file browser. */
void openThemesFolder();
