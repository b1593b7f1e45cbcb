#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A transport that plays on: the benchmark moves the position on after each block. */
struct RunningPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSamples (position);
        return info;
    }

    int64_t position = 0;
};
