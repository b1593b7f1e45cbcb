#pragma once

#include "Palette.h"

/** A theme as read from or written to a theme file: a name and its eight colours. */
struct Theme
{
    juce::String name; // at most 60 characters
    Palette colours;
};
