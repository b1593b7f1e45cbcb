#pragma once

#include <juce_graphics/juce_graphics.h>

/** The align panel's status line as it is drawn in layout::statusArea: its font, how many lines
    the area holds, and a text cut into lines that each fit the area's width. */
juce::Font statusFont();

int statusLineCapacity();

/** The lines of a status text. A line too wide breaks after its middle-dot separators first
    (breakAtSeparators), then between words into the fewest lines the width allows, as even in
    length as they can be. A single word wider than the area stays whole. */
juce::StringArray statusLines (const juce::String& text);

/** Draws the status text's lines from the top left of area in the status font, in the colour set. */
void drawStatusText (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area);

/** The text cut short at its end, with an ellipsis, until it fits width in the font. */
juce::String elideToWidth (const juce::String& text, const juce::Font& font, float width);
