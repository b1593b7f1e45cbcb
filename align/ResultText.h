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
    before the confidence when the phase stage is set; or "NAME: No clear match: nothing was
    changed", or, when the two signals were never loud enough together, "NAME: No usable audio:
    both signals must be above about −50 dBFS together". The name is shown as shownInText() shows it. */
juce::String resultLine (const std::string& track, const ListeningOutcome& outcome, double sampleRate);

/** One JSON object on one line with the track's name (as shownInJson() shows it), the rate and
    every field of the outcome; `reason` where the result is not usable. */
juce::String jsonLine (const std::string& track, const ListeningOutcome& outcome, double sampleRate);

/** True when the result would be applied by the plug-in: found with a quality above 0. */
bool isUsable (const AlignResult& result);

} // namespace zela::align
