#include "RealTimeShare.h"
#include "RunningPlayHead.h"
#include "ZelaProcessor.h"

#include <random>

namespace
{
    /** How the instance under test is set: its delay in milliseconds, whether its sidechain carries
        noise or silence, whether it is a track of a group whose reference publishes, and whether
        its meter is read (as an open window reads it, here every 64 blocks). */
    struct Setting
    {
        float delayMs;
        bool sidechain;
        bool linked;
        bool meterRead;
    };
}

// A whole audio callback: stereo track and sidechain, 512-sample blocks at 48 kHz, on a fractional
// or a whole delay (in milliseconds), with the meter running on the sidechain or, in a linked track
// with a silent sidechain whose meter is read, its signals written for the analysis thread to pair.
static void processBlockStereo (benchmark::State& state, Setting setting)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZelaProcessor processor, reference;
    RunningPlayHead head;
    processor.setParameterFromPlain ("delay", setting.delayMs);
    processor.setPlayHead (&head);
    processor.prepareToPlay (48000.0, 512);
    reference.prepareToPlay (48000.0, 512);
    if (setting.linked)
    {
        reference.setLink (1, ZelaProcessor::LinkRole::reference);
        processor.setLink (1, ZelaProcessor::LinkRole::track);
    }

    juce::AudioBuffer<float> buffer (4, 512);
    buffer.clear();
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int ch = 0; ch < (setting.sidechain ? 4 : 2); ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, noise (rng));
    juce::MidiBuffer midi;
    int blocks = 0;

    if (setting.meterRead)
    {
        processor.hasMeterReading();
        juce::Thread::sleep (100);   // the analysis thread starts pairing
    }

    for (auto _ : state)
    {
        if (setting.meterRead && ++blocks % 64 == 0)
            benchmark::DoNotOptimize (processor.hasMeterReading());
        processor.processBlock (buffer, midi);
        head.position += 512;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeShare (state, 512, 48000.0);
}
static void ProcessBlockStereo (benchmark::State& state)      { processBlockStereo (state, { 0.731f, true, false, false }); }
static void ProcessBlockStereoWhole (benchmark::State& state) { processBlockStereo (state, { 1.25f, true, false, false }); }
static void ProcessBlockSilentSidechain (benchmark::State& state)     { processBlockStereo (state, { 0.731f, false, false, false }); }
static void ProcessBlockLinkedTrack (benchmark::State& state)         { processBlockStereo (state, { 0.731f, false, true, false }); }
static void ProcessBlockLinkedTrackMetering (benchmark::State& state) { processBlockStereo (state, { 0.731f, false, true, true }); }
BENCHMARK (ProcessBlockStereo);
BENCHMARK (ProcessBlockStereoWhole);
BENCHMARK (ProcessBlockSilentSidechain);
BENCHMARK (ProcessBlockLinkedTrack);
BENCHMARK (ProcessBlockLinkedTrackMetering);
