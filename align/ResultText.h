#pragma once

#include "ListeningAnalysis.h"

#include <juce_core/juce_core.h>

namespace zela::align
{

/**
    A number as the plug-in window shows it in English: fixed decimals, "+" before positives,
    "\u2212" before negatives, and no sign on values that round to zero.
*/
juce::String formatSignedEnglish (double value, int decimals);

/** "NAME: +1.25 ms  ·  +60.00 samples  ·  Ø normal  ·  high confidence", with "phase 70 Hz  ·  "
    before the confidence when the phase stage is set, or the no-match text. */
juce::String resultLine (const juce::String& track, const ListeningOutcome& outcome, double sampleRate);

/** One JSON object on one line with the track's name, the rate and every field of the outcome. */
juce::String jsonLine (const juce::String& track, const ListeningOutcome& outcome, double sampleRate);

/** True when the result would be applied by the plug-in: found with a quality above 0. */
bool isUsable (const AlignResult& result);

} // namespace zela::align
