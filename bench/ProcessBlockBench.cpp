#include "RealTimeShare.h"
#include "ZelaProcessor.h"

#include <random>

// A whole audio callback: stereo track, stereo sidechain, 512-sample blocks at 48 kHz, on a
// fractional or a whole delay (in milliseconds) with the meter running.
static void processBlockStereo (benchmark::State& state, float delayMs)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZelaProcessor processor;
    processor.setParameterFromPlain ("delay", delayMs);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (4, 512);
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, noise (rng));
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeShare (state, 512, 48000.0);
}
static void ProcessBlockStereo (benchmark::State& state)      { processBlockStereo (state, 0.731f); }
static void ProcessBlockStereoWhole (benchmark::State& state) { processBlockStereo (state, 1.25f); }
BENCHMARK (ProcessBlockStereo);
BENCHMARK (ProcessBlockStereoWhole);
