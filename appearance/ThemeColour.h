#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Reads a theme-file colour: six hexadecimal digits in either case, an optional leading "#",
    white space around allowed. Returns the opaque colour, or nothing for any other text. */
std::optional<juce::Colour> parseThemeColour (const juce::String& text);

/** Writes a colour as a theme file holds it: "#" and six lower-case digits, alpha left out. */
juce::String formatThemeColour (juce::Colour colour);
