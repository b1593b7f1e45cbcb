#pragma once

#include <juce_core/juce_core.h>

/** The longest theme name, and the longest stored theme file name that is restored at start. */
constexpr int maxThemeNameLength = 60;

/** Cleans a typed theme name into the stem of a file name: trimmed, without the characters file
    names cannot hold, without trailing dots and spaces, at most 60 characters. May be empty. */
juce::String legalThemeName (const juce::String& name);
