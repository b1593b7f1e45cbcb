/*
 * Turns the panel's numbers into display strings. Lines with several wordings list the longest
 * first, so that the painter can fall back to a shorter one. Texts that depend on the language ask
 * the shared settings at each call and keep nothing between calls.
 */
#include "PanelTexts.h"

#include "Fonts.h"
#include "NumberFormat.h"
#include "SettingsStore.h"

namespace
{
constexpr double centimetresPerMillisecond = 34.3; // sound travel
} // namespace

juce::String panelCaption()
{
    return settings.isEnglish() ? "DELAY" : "RETARDO";
}

juce::String polarityLabel()
{
    return juce::String::charToString ((juce::juce_wchar) 0x00D8);
}

juce::StringArray centimetreLine (double delayMs, bool originalOn)
{
    if (originalOn)
        return { "A/B ORIGINAL", "ORIGINAL" };

    return { formatSigned (delayMs * centimetresPerMillisecond, 1) + " cm" };
}

juce::StringArray samplesLine (double delayMs, double sampleRate)
{
    const auto samples = sampleRate * delayMs / 1000.0;
    // A fraction that would print as .0 is dropped: 1 ms is 48 samples at 48 kHz, but 44.1 at 44.1
    // kHz.
    const auto decimals = std::abs (samples - std::round (samples)) < 0.05 ? 0 : 1;
    const auto number = formatSigned (samples, decimals);

    return { number + (settings.isEnglish() ? " samples" : " muestras"), number };
}

juce::StringArray phaseLine (double frequencyHz)
{
    const auto hertz = formatNumber (frequencyHz, 0) + " Hz";
    return { (settings.isEnglish() ? "phase " : "fase ") + hertz, hertz };
}

DelayNumber fitDelayNumber (double delayMs, float width, float fontHeight)
{
    const auto font = boldFont (fontHeight);
    auto text = formatSigned (delayMs, 3);

    if (textWidth (font, text) > width)
        text = formatSigned (delayMs, 2);

    const auto textSize = textWidth (font, text);

    // Text width is taken as proportional to font height: 50 wide in a space of 40 brings 18 down
    // to 14.4.
    if (textSize > width)
        return { text, fontHeight * width / textSize };

    return { text, fontHeight };
}
