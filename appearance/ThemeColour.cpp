/*
 * Converts between theme-file text and colours; alpha is dropped on writing and set to opaque on
 * reading.
 */
#include "ThemeColour.h"

std::optional<juce::Colour> parseThemeColour (const juce::String& text)
{
    auto digits = text.trim();

    if (digits.startsWithChar ('#'))
        digits = digits.substring (1);

    if (digits.length() != 6 || ! digits.containsOnly ("0123456789abcdefABCDEF"))
        return std::nullopt;

    return juce::Colour (0xFF000000u | static_cast<juce::uint32> (digits.getHexValue32()));
}

juce::String formatThemeColour (juce::Colour colour)
{
    // The padding restores leading zeros: 0xFF0C1112 gives "c1112", written as "#0c1112".
    return "#" + juce::String::toHexString (static_cast<int> (colour.getARGB() & 0x00FFFFFFu))
                     .paddedLeft ('0', 6);
}
