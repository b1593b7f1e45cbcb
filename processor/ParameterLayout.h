#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zela
{

/** The IDs of the three host-automatable parameters. */
namespace ParameterIds
{
    inline constexpr const char* delay = "delay";        // milliseconds, -10 .. +10
    inline constexpr const char* polarity = "polarity";  // on inverts the track
    inline constexpr const char* original = "original";  // on plays the unprocessed track
}

/** The value-tree type of the parameter state, also the root tag of the saved state. */
inline constexpr const char* stateType = "ZELA";

/** Builds "delay", "polarity" and "original", in that order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace zela
