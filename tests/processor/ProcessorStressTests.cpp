// The processor under what hosts really do: block sizes from 0 to 8192 changing every block,
// sample rates from 8 kHz to 384 kHz, prepareToPlay and releaseResources in any order (also while
// an alignment listens), buffers that carry fewer channels than the layout, layout changes
// between releaseResources and prepareToPlay, and many instances coming and going while one
// aligns. Nothing may crash, the audio callback allocates nothing, no thread outlives its owner.

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "HostRecorder.h"
#include "MaterialPlayer.h"
#include "MessagePump.h"
#include "ProcessorHarness.h"

#include <cmath>
#include <random>

using juce::AudioChannelSet;
using zela::AlignState;
using zela::test::Material;
using zela::test::MaterialPlayer;
using zela::test::ProcessorHarness;
using zela::test::ScopedAllocationCounter;

namespace
{
    constexpr int largestBlock = 8192;

    /** Block sizes a host might hand over one after another: 0, 1, odd sizes, 8192. */
    std::vector<int> changingBlockSizes (int count, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_int_distribution<int> any (0, largestBlock);
        const int fixed[] { 0, 1, largestBlock, 7, 0, 4097, 1, 8191, 511, 3 };
        std::vector<int> sizes (std::begin (fixed), std::end (fixed));

        while ((int) sizes.size() < count)
            sizes.push_back (any (rng) | 1);   // odd

        return sizes;
    }

    /** Host-owned audio: up to four channels of noise at every size up to 8192, allocated once. */
    class HostAudio
    {
    public:
        HostAudio() : storage (4, largestBlock) { refill(); }

        /** Refills every channel with noise (the processor works in place). */
        void refill()
        {
            for (int ch = 0; ch < storage.getNumChannels(); ++ch)
                for (int i = 0; i < largestBlock; ++i)
                    storage.setSample (ch, i, level (rng));
        }

        /** Processes one block of the given width and length without allocating; false when the
            output holds a sample that is not a finite number. */
        bool process (ZelaProcessor& processor, int channels, int length)
        {
            juce::AudioBuffer<float> view (storage.getArrayOfWritePointers(), channels, length);
            processor.processBlock (view, midi);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < length; ++i)
                    if (! std::isfinite (view.getSample (ch, i)))
                        return false;

            return true;
        }

    private:
        juce::AudioBuffer<float> storage;
        juce::MidiBuffer midi;
        std::mt19937 rng { 7 };
        std::uniform_real_distribution<float> level { -0.5f, 0.5f };
    };

    juce::AudioProcessor::BusesLayout layoutOf (AudioChannelSet main, AudioChannelSet sidechain)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (main);
        layout.inputBuses.add (sidechain);
        layout.outputBuses.add (main);
        return layout;
    }

    /** The analysis threads ("ZELA ALINEAR") of this process, as the kernel lists them. */
    int analysisThreadCount()
    {
        int count = 0;

        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == "ZELA ALINEAR")
                ++count;

        return count;
    }

    /** The analysis thread count once it reaches `expected`, or after two seconds: threads name
        themselves once running and leave the kernel's list shortly after they are stopped. */
    int analysisThreadCountSettlingAt (int expected)
    {
        for (int i = 0; i < 200 && analysisThreadCount() != expected; ++i)
            juce::Thread::sleep (10);

        return analysisThreadCount();
    }

    int baseLatencyAt (double sampleRate)
    {
        return (int) std::lround (sampleRate * 0.01) + 16;
    }

    /** Four seconds of white noise and a reference that lags it by a whole number of samples,
        inverted: exact at every rate, whatever the rate's relation to the noise's band. */
    Material whiteNoisePair (double sampleRate, int delay)
    {
        Material material (0.0, false, 0.0);
        std::mt19937 rng (5);
        std::uniform_real_distribution<float> level (-0.3f, 0.3f);
        material.track.resize ((size_t) (4.0 * sampleRate));
        material.reference.assign (material.track.size(), 0.0f);

        for (auto& x : material.track)
            x = level (rng);

        for (size_t i = (size_t) delay; i < material.track.size(); ++i)
            material.reference[i] = -material.track[i - (size_t) delay];

        return material;
    }

    /** Aligns the processor on the material: one listen, as the ALIGN button starts it. The
        material plays again while the listen goes on, for an analysis thread slowed down by a
        sanitizer at the highest rates. */
    void alignOn (ProcessorHarness& harness, const Material& material)
    {
        MaterialPlayer player (harness, 512);
        harness.processor->startAlign();

        for (int round = 0; round < 4 && harness.processor->getAlignState() == AlignState::listening; ++round)
            player.play (material);
    }
} // namespace

//==============================================================================
class ProcessorSampleRates : public ::testing::TestWithParam<double> {};

// Latency, buffers and the +/-10 ms search window follow each rate: blocks of every size pass
// without allocating, and a delay of 9 ms (near the window's edge) is found.
TEST_P (ProcessorSampleRates, SizeEverythingFromTheRateAndFindADelayNearTheWindowEdge)
{
    const double rate = GetParam();
    ProcessorHarness harness (rate, 512);
    EXPECT_EQ (harness.processor->getLatencySamples(), baseLatencyAt (rate));

    HostAudio audio;
    const auto sizes = changingBlockSizes (60, (unsigned) rate);
    audio.process (*harness.processor, 4, largestBlock);   // the first callback may touch fresh pages
    {
        ScopedAllocationCounter counter;

        for (const int size : sizes)
            ASSERT_TRUE (audio.process (*harness.processor, 4, size)) << "block of " << size;

        EXPECT_EQ (counter.count(), 0);
    }

    const int delay = (int) std::lround (0.009 * rate);
    alignOn (harness, whiteNoisePair (rate, delay));
    ASSERT_EQ (harness.processor->getAlignState(), AlignState::applied);
    EXPECT_NEAR (harness.processor->getLastAlignResult().delaySamples, delay, 0.05);
    EXPECT_TRUE (harness.processor->getLastAlignResult().inverted);
    EXPECT_NEAR (zela::test::plainValue (*harness.processor, "delay"), delay * 1000.0 / rate, 0.01);
}

INSTANTIATE_TEST_SUITE_P (EightKilohertzTo384, ProcessorSampleRates,
                          ::testing::Values (8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0,
                                             176400.0, 192000.0, 352800.0, 384000.0),
                          [] (const auto& testCase) { return std::to_string ((int) testCase.param); });

//==============================================================================
// Hosts call releaseResources before the first prepareToPlay, twice in a row, or while an
// alignment listens; each prepareToPlay abandons a listen and starts afresh at its rate.
TEST (ProcessorLifecycle, PrepareAndReleaseInAnyOrderAlsoWhileListening)
{
    ZelaProcessor processor;
    HostAudio audio;
    processor.releaseResources();
    ASSERT_TRUE (audio.process (processor, 4, 600));   // a host that plays before preparing
    processor.releaseResources();
    processor.prepareToPlay (44100.0, 0);   // a host that announces no block size
    processor.prepareToPlay (96000.0, largestBlock);
    ASSERT_TRUE (audio.process (processor, 4, largestBlock));
    processor.releaseResources();
    processor.prepareToPlay (48000.0, 17);
    ASSERT_TRUE (audio.process (processor, 4, 4000));

    ProcessorHarness harness (48000.0, 512);
    const Material material (60.0, false);
    MaterialPlayer player (harness, 512);
    auto& aligning = *harness.processor;

    aligning.startAlign();
    player.processRange (material, 0, 24000);
    aligning.releaseResources();   // nothing to release: the listen goes on
    EXPECT_EQ (aligning.getAlignState(), AlignState::listening);
    aligning.prepareToPlay (96000.0, 256);
    EXPECT_EQ (aligning.getAlignState(), AlignState::idle);
    aligning.releaseResources();
    aligning.prepareToPlay (48000.0, 512);

    alignOn (harness, material);
    ASSERT_EQ (aligning.getAlignState(), AlignState::applied);
    EXPECT_NEAR (aligning.getLastAlignResult().delaySamples, 60.0, 0.05);
}

// A host may hand over fewer channels than the layout has: the sidechain's, or even the track's,
// may be missing from one block to the next.
TEST (ProcessorLifecycle, SidechainChannelsComeAndGoFromBlockToBlock)
{
    ProcessorHarness harness (48000.0, 1024);
    auto& processor = *harness.processor;
    HostAudio audio;
    const auto sizes = changingBlockSizes (80, 11);
    audio.process (processor, 4, largestBlock);
    ScopedAllocationCounter counter;

    for (size_t i = 0; i < sizes.size(); ++i)
    {
        const int channels = (int) (i % 5);   // 0 to 4: no track, half a track, no sidechain, half, all
        ASSERT_TRUE (audio.process (processor, channels, sizes[i])) << channels << " channels, " << sizes[i] << " samples";

        if (channels == 2 && sizes[i] > 0)
        {
            EXPECT_FALSE (processor.isReferencePresent());
        }
    }

    EXPECT_EQ (counter.count(), 0);
}

// Between releaseResources and prepareToPlay a host may change the layout: the next callbacks
// carry the new layout's channels, and the track comes out on the new latency's timeline.
TEST (ProcessorLifecycle, LayoutChangesBetweenReleaseAndPrepare)
{
    const auto mono = AudioChannelSet::mono(), stereo = AudioChannelSet::stereo(), none = AudioChannelSet::disabled();
    const struct { AudioChannelSet main, sidechain; double rate; } steps[] {
        { mono, none, 8000.0 }, { stereo, mono, 384000.0 }, { mono, stereo, 44100.0 },
        { stereo, none, 192000.0 }, { stereo, stereo, 48000.0 }, { mono, mono, 22050.0 }
    };
    ProcessorHarness harness;
    auto& processor = *harness.processor;
    HostAudio audio;

    for (const auto& step : steps)
    {
        processor.releaseResources();
        ASSERT_TRUE (processor.setBusesLayout (layoutOf (step.main, step.sidechain)));
        processor.prepareToPlay (step.rate, 333);

        const int latency = baseLatencyAt (step.rate);
        const int channels = processor.getTotalNumInputChannels();
        ASSERT_EQ (processor.getLatencySamples(), latency);

        // An impulse on the track, silence on the sidechain: the impulse leaves exactly one latency later.
        juce::AudioBuffer<float> block (channels, latency + 10);
        block.clear();
        for (int ch = 0; ch < step.main.size(); ++ch)
            block.setSample (ch, 0, 1.0f);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);

        for (int ch = 0; ch < step.main.size(); ++ch)
            EXPECT_NEAR (block.getSample (ch, latency), 1.0f, 1e-6f) << step.rate << " Hz, channel " << ch;

        EXPECT_TRUE (audio.process (processor, channels, largestBlock));
    }
}

//==============================================================================
// A hundred instances are created, prepared (each starts its analysis thread), played and
// destroyed while another one listens: its alignment completes as if alone, and once every
// instance is gone so are their threads.
TEST (ProcessorLifecycle, AHundredInstancesComeAndGoWhileOneAligns)
{
    const int threadsBefore = analysisThreadCount();
    {
        ProcessorHarness harness (48000.0, 512);
        MaterialPlayer player (harness, 512);
        const Material material (-75.25, true);
        auto& aligning = *harness.processor;
        HostAudio audio;

        // Half a second, short of the two that can decide: the alignment is still listening
        // however far its analysis thread lags behind (as under the thread checker).
        aligning.startAlign();
        player.processRange (material, 0, 24000);

        for (int round = 0; round < 4; ++round)
        {
            std::vector<std::unique_ptr<ZelaProcessor>> others;

            for (int i = 0; i < 25; ++i)
            {
                others.push_back (std::make_unique<ZelaProcessor>());
                others.back()->prepareToPlay (i % 2 == 0 ? 48000.0 : 96000.0, 64 + i);
                audio.process (*others.back(), 4, 64 + i);
            }

            EXPECT_EQ (analysisThreadCountSettlingAt (threadsBefore + 26), threadsBefore + 26);
            others[(size_t) round]->startAlign();   // destroyed while listening
            zela::test::pumpMessages (2);
        }

        EXPECT_EQ (aligning.getAlignState(), AlignState::listening);
        player.play (material);
        ASSERT_EQ (aligning.getAlignState(), AlignState::applied);
        EXPECT_NEAR (aligning.getLastAlignResult().delaySamples, -75.25, 0.05);
        EXPECT_TRUE (aligning.getLastAlignResult().inverted);
    }
    EXPECT_EQ (analysisThreadCountSettlingAt (threadsBefore), threadsBefore);
}
