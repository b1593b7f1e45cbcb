#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zela
{

/** The IDs of the host-automatable parameters, in the order the host sees them. The phase
    parameters came later (version hint 2); a state saved before them loads them at their defaults. */
namespace ParameterIds
{
    inline constexpr const char* delay = "delay";            // milliseconds, -10 .. +10
    inline constexpr const char* polarity = "polarity";      // on inverts the track
    inline constexpr const char* original = "original";      // on plays the unprocessed track
    inline constexpr const char* phase = "phase";            // on turns the track's phase with an all-pass
    inline constexpr const char* phaseFreq = "phaseFreq";    // the all-pass's frequency, 20 .. 2000 Hz
    inline constexpr const char* phaseOrder = "phaseOrder";  // 0: "1st", 1: "2nd"
    inline constexpr const char* phaseQ = "phaseQ";          // the second order's Q, 0.5 .. 10
}

/** The value-tree type of the parameter state, also the root tag of the saved state. */
inline constexpr const char* stateType = "ZELA";

/** Builds "delay", "polarity", "original", "phase", "phaseFreq", "phaseOrder" and "phaseQ", in
    that order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace zela
