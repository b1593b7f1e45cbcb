#pragma once

#include <juce_graphics/juce_graphics.h>

// The texts of ZELA's REAPER panel, in the interface language in force.

/** The caption above the number: "DELAY" / "RETARDO". */
juce::String panelCaption();

/** The polarity button's label, "Ø". */
juce::String polarityLabel();

/** The first information line, longest alternative first: the delay in centimetres of sound
    travel, or, while the A/B switch plays the original, a notice saying so. */
juce::StringArray centimetreLine (double delayMs, bool originalOn);

/** The second information line: the delay in samples, with its unit word and without. Whole
    numbers of samples (within 0.05) show no decimals, others one. */
juce::StringArray samplesLine (double delayMs, double sampleRate);

/** The phase stage's frequency in whole Hz, longest alternative first: with the word "phase" /
    "fase" and without. */
juce::StringArray phaseLine (double frequencyHz);

/** The delay in milliseconds as the value box shows it, with the font height it is drawn at. */
struct DelayNumber
{
    juce::String text;
    float fontHeight;
};

/** Three decimals when they fit in width at the font height, else two, shrinking the font
    only when two decimals do not fit either. */
DelayNumber fitDelayNumber (double delayMs, float width, float fontHeight);
