#pragma once

#include <juce_graphics/juce_graphics.h>

namespace gratis
{
/** The index of the first text that fits in width on one line in the font (trailing spaces
    count), or of the last one when none fits; -1 for an empty list. */
int firstFittingIndex (const juce::Font& font, float width, const juce::StringArray& alternatives);
} // namespace gratis
