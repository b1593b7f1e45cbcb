#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "ZelaProcessor.h"

namespace zela::test
{

/** A processor prepared on a chosen bus layout, with a matching buffer to process. */
struct ProcessorHarness
{
    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512,
                               juce::AudioChannelSet main = juce::AudioChannelSet::stereo(),
                               juce::AudioChannelSet sidechain = juce::AudioChannelSet::stereo())
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (main);
        layout.inputBuses.add (sidechain);
        layout.outputBuses.add (main);
        const bool accepted = processor->setBusesLayout (layout);
        jassertquiet (accepted);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    int mainChannels() const    { return processor->getMainBusNumInputChannels(); }
    int totalChannels() const   { return processor->getTotalNumInputChannels(); }

    /** Processes numSamples of the given main and sidechain signals (the same on every channel
        of a bus) in host blocks of hostBlock samples; returns main channel 0..n-1 of the output. */
    juce::AudioBuffer<float> run (const std::vector<float>& track, const std::vector<float>& reference, int hostBlock)
    {
        const int length = (int) track.size();
        juce::AudioBuffer<float> out (mainChannels(), length);
        juce::MidiBuffer midi;

        for (int start = 0; start < length; start += hostBlock)
        {
            const int len = std::min (hostBlock, length - start);
            juce::AudioBuffer<float> block (totalChannels(), len);
            for (int ch = 0; ch < totalChannels(); ++ch)
                block.copyFrom (ch, 0, (ch < mainChannels() ? track : reference).data() + start, len);

            processor->processBlock (block, midi);

            for (int ch = 0; ch < mainChannels(); ++ch)
                out.copyFrom (ch, start, block, ch, 0, len);
        }
        return out;
    }

    void set (const char* id, float plainValue) { processor->setParameterFromPlain (id, plainValue); }

    std::unique_ptr<ZelaProcessor> processor = std::make_unique<ZelaProcessor>();
};

} // namespace zela::test
