#pragma once

#include "Theme.h"

/** The file name (with extension, never a path) of the theme file applied in this process;
    empty while the built-in theme is applied. Message thread only. */
juce::String& currentThemeFileName();

/** A theme made from the current state: the current palette, named after the active theme file
    without its last extension (empty for the built-in theme). */
Theme snapshotTheme();
