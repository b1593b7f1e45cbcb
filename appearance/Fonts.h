#pragma once

#include <juce_graphics/juce_graphics.h>

/** The program's text font: the default sans-serif typeface, style "Bold", at the given height
    (the framework keeps heights within 0.1 to 10000). */
juce::Font boldFont (float height);

/** The default sans-serif typeface at the given height with no style flags. */
juce::Font plainFont (float height);

/** The width of a single line of text in the font, in pixels. */
float textWidth (const juce::Font& font, const juce::String& text);
