#pragma once

#include "AlignResult.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace zela::align
{

/**
    Writes a track moved by a result's delay and polarity and turned by its phase stage, through the
    plug-in's own delay and phase stages, with the delay stage's base latency taken back out so that the output lines up with the reference on the same
    timeline. The copy keeps the source's format, channels, sample rate, bit depth and length.

    A result the plug-in would not apply (nothing found, or no clear match) writes the track unchanged.
*/
class AlignedTrackWriter
{
public:
    AlignedTrackWriter (juce::AudioFormatReader& source, const AlignResult& result);

    /** Writes through a temporary file that replaces destination only when complete. False, with a message, on failure. */
    bool writeTo (const juce::File& destination, juce::String& error);

private:
    bool copyAligned (juce::AudioFormatWriter& writer);

    juce::AudioFormatReader& source;
    double delaySamples = 0.0;
    bool inverted = false;
    PhaseSetting phase;
};

} // namespace zela::align
