#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The number as users read it in Spanish: a decimal comma, exactly `decimals` decimals (halves
    rounded up; with no decimals, halves go to the even integer), "−" (U+2212) before negative
    values and no sign otherwise. Values that round to zero are written as an unsigned zero. */
juce::String formatNumber (double value, int decimals);

/** formatNumber in the language in force (a decimal point in English), with "+" before values
    that do not round to zero. Every number the plug-in shows goes through this. */
juce::String formatSigned (double value, int decimals);

/** Reads a number typed by a user: either minus sign, a comma or a point as the decimal
    separator, and any other characters ignored. Reads from the start of what remains and stops
    at the first character that does not fit. Returns nothing when there is no digit at all. */
std::optional<double> parseNumber (const juce::String& text);
