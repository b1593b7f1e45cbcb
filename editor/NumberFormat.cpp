#include "NumberFormat.h"

#include "SettingsStore.h"

#include <cmath>

namespace
{
const juce::String minusSign = juce::String::charToString ((juce::juce_wchar) 0x2212);

// |value| with exactly `decimals` decimals and a decimal point.
juce::String magnitudeText (double magnitude, int decimals)
{
    if (decimals < 1)
        return juce::String::formatted ("%.0f", magnitude); // the C library rounds halves to even

    const auto scale = std::pow (10.0, decimals);
    return juce::String (std::floor (magnitude * scale + 0.5) / scale, decimals);
}

// A sign only belongs to a number that shows a non-zero digit.
bool showsZero (const juce::String& text)
{
    return ! text.containsAnyOf ("123456789");
}
} // namespace

juce::String formatNumber (double value, int decimals)
{
    const auto text = magnitudeText (std::abs (value), decimals).replaceCharacter ('.', ',');
    return value < 0.0 && ! showsZero (text) ? minusSign + text : text;
}

juce::String formatSigned (double value, int decimals)
{
    auto text = formatNumber (value, decimals);

    if (settings.isEnglish())
        text = text.replaceCharacter (',', '.');

    return value > 0.0 && ! showsZero (text) ? "+" + text : text;
}

std::optional<double> parseNumber (const juce::String& text)
{
    const auto cleaned = text.replace (minusSign, "-")
                             .replaceCharacter (',', '.')
                             .retainCharacters ("+-.0123456789");

    if (! cleaned.containsAnyOf ("0123456789"))
        return std::nullopt;

    return cleaned.getDoubleValue();
}
