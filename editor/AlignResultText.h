#pragma once

#include "AlignResult.h"

#include <juce_core/juce_core.h>

/** The result line of an applied alignment, in the language in force: the signed delay in ms
    with two decimals, the polarity word and, on a second line, the phase stage's frequency in
    whole Hz when the result turns the phase, then the confidence word (high only for quality 2). */
juce::String alignResultText (const zela::AlignResult& result, double sampleRate);
