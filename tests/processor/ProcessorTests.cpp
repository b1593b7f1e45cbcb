/*
 * Plays noise through the processor and compares the output, mostly sample by sample, with the
 * input shifted by the latency and the delay setting. The harness cuts a track and a reference
 * into host blocks, runs them and returns the main output; its history carries over from one run
 * to the next. A setting made before prepareToPlay applies at once, while one made during playback
 * fades in over 20 ms, so those checks start after the fade. The meter and the reference flag are
 * read after a run, since they describe what was just played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "AllocationCounter.h"
#include "ProcessorHarness.h"
#include "TestSignals.h"

using zela::test::ProcessorHarness;
using juce::AudioChannelSet;

namespace
{
    // A seed repeats the same samples, so a signal can be rebuilt at will, while different seeds
    // give unrelated signals, which the correlation check relies on. At the default level a track
    // plus a reference stays within 0.6.
    std::vector<float> noise (int length, unsigned seed, float level = 0.3f)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> d (-level, level);
        std::vector<float> x ((size_t) length);
        for (auto& s : x) s = d (rng);
        return x;
    }

    // Stands for a sidechain that is connected but quiet; tests with the sidechain disabled pass
    // an empty vector instead.
    std::vector<float> silence (int length) { return std::vector<float> ((size_t) length, 0.0f); }

    /** Expects output[i] == input[i - delay] (zero before) on every channel. */
    void expectDelayedCopy (const juce::AudioBuffer<float>& output, const std::vector<float>& input, int delay, float sign = 1.0f)
    {
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
            {
                // The zeros before the delay matter too: they catch history left over from earlier
                // playback. The input must reach at least the output's length minus the delay.
                const float expected = i >= delay ? sign * input[(size_t) (i - delay)] : 0.0f;
                // A failed ASSERT leaves only this helper; the calling test goes on.
                ASSERT_NEAR (output.getSample (ch, i), expected, 1e-6f) << "channel " << ch << " sample " << i;
            }
    }
}

//==============================================================================
struct LatencyCase { double sampleRate; int latency; };

class ProcessorLatency : public ::testing::TestWithParam<LatencyCase> {};

TEST_P (ProcessorLatency, ReportsTheBaseLatency)
{
    ProcessorHarness h (GetParam().sampleRate);
    EXPECT_EQ (h.processor->getLatencySamples(), GetParam().latency);
    EXPECT_DOUBLE_EQ (h.processor->getWorkingSampleRate(), GetParam().sampleRate);
}

// The latency is 10 ms in whole samples plus 16: 480 + 16 at 48 kHz, 441 + 16 at 44.1 kHz, 960 +
// 16 at 96 kHz. The largest advance, -10 ms, thus still leaves the track 16 samples behind its
// input at 48 kHz.
INSTANTIATE_TEST_SUITE_P (SampleRates, ProcessorLatency, ::testing::Values (
    LatencyCase { 48000.0, 496 }, LatencyCase { 44100.0, 457 }, LatencyCase { 96000.0, 976 }));

//==============================================================================
TEST (ProcessorLayouts, AcceptsMonoOrStereoTrackWithAnySidechainWidthUpToStereo)
{
    ZelaProcessor processor;
    const auto mono = AudioChannelSet::mono(), stereo = AudioChannelSet::stereo(), none = AudioChannelSet::disabled();

    struct Case { AudioChannelSet in, out, sidechain; bool expected; };
    // Input and output must match and be mono or stereo; the sidechain may be disabled, mono or
    // stereo whatever the track's width. A missing main bus is refused even when a sidechain is
    // there.
    const Case cases[] = {
        { mono, mono, stereo, true },
        { stereo, stereo, mono, true },
        { stereo, stereo, none, true },
        { mono, mono, mono, true },
        { stereo, mono, stereo, false },
        { mono, stereo, stereo, false },
        { AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), stereo, false },
        { stereo, stereo, AudioChannelSet::createLCR(), false },
        { none, none, stereo, false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // The order of these calls sets the bus index: the track is input bus 0 and the sidechain
        // input bus 1.
        layout.inputBuses.add (c.in);
        layout.inputBuses.add (c.sidechain);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.expected)
            << c.in.getDescription() << " / " << c.out.getDescription() << " / " << c.sidechain.getDescription();
    }
}

TEST (ProcessorLayouts, BusesCarryTheirNames)
{
    ZelaProcessor processor;
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Reference");
    EXPECT_EQ (processor.getName(), "ZELA");
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

//==============================================================================
TEST (ProcessorAudio, DelayAndPolarityMoveTheTrackBehindTheLatency)
{
    ProcessorHarness h;
    const auto track = noise (4000, 1);

    h.set ("delay", 1.0f);
    h.set ("polarity", 1.0f);
    h.processor->prepareToPlay (48000.0, 512);   // applies the setting at once, no fade
    expectDelayedCopy (h.run (track, silence (4000), 512), track, 496 + 48, -1.0f);
}

TEST (ProcessorAudio, OriginalPlaysTheTrackDelayedByExactlyTheBaseLatency)
{
    ProcessorHarness h;
    // -3.7 ms is -177.6 samples, so a trace of the interpolation or the polarity would break the
    // exact copy. The reference below is noise for the same reason: a leak would show.
    h.set ("delay", -3.7f);
    h.set ("polarity", 1.0f);
    h.set ("original", 1.0f);
    h.processor->prepareToPlay (48000.0, 512);

    const auto track = noise (6000, 2);
    expectDelayedCopy (h.run (track, noise (6000, 3), 512), track, 496);
}

TEST (ProcessorAudio, OriginalTurnedOnWhilePlayingSettlesOnTheLatencyAfterTheFade)
{
    ProcessorHarness h;
    h.set ("delay", 2.0f);
    h.processor->prepareToPlay (48000.0, 256);
    const auto track = noise (8000, 4);
    h.run (track, silence (8000), 256);

    // No prepareToPlay follows, so the change fades in. The check starts at 1456: 960 samples of
    // fade and one latency more, well past the output still owed to the first run.
    h.set ("original", 1.0f);
    const auto out = h.run (track, silence (8000), 256);
    for (int i = 960 + 496; i < 8000; ++i)
        ASSERT_NEAR (out.getSample (0, i), track[(size_t) (i - 496)], 1e-6f) << i;
}

struct BlockingCase { int prepared; int hostBlock; };

class ProcessorBlocking : public ::testing::TestWithParam<BlockingCase> {};

// Host blocks of 512 are rendered at several prepared sizes. Prepared for 100, each full block is
// cut into five pieces of 100 and one of 12, and neither the delay line nor the crossfade may show
// the seams.
TEST_P (ProcessorBlocking, OutputDoesNotDependOnHowTheHostCutsBlocks)
{
    const auto track = noise (5000, 5), reference = noise (5000, 6);
    // Each render gets a fresh harness, so no history passes between the two being compared. 0.37
    // ms is 17.76 samples at 48 kHz, which keeps the fractional delay at work across block edges.
    auto render = [&] (int prepared, int hostBlock)
    {
        ProcessorHarness h (48000.0, prepared);
        h.processor->setListenSum (true);
        h.set ("delay", 0.37f);
        auto first = h.run (track, reference, hostBlock);
        h.set ("delay", -1.2f);   // a crossfade in the middle of the material
        h.set ("polarity", 1.0f);
        auto second = h.run (track, reference, hostBlock);
        return std::make_pair (first, second);
    };

    // Prepared and host sizes are equal here, so no host block needs cutting; this is the
    // yardstick for the other sizes.
    const auto expected = render (512, 512);
    const auto actual = render (GetParam().prepared, GetParam().hostBlock);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 5000; ++i)
        {
            // ASSERT_FLOAT_EQ allows four float steps, so this asks for practically the same
            // arithmetic, not just a similar sound.
            ASSERT_FLOAT_EQ (actual.first.getSample (ch, i), expected.first.getSample (ch, i)) << i;
            ASSERT_FLOAT_EQ (actual.second.getSample (ch, i), expected.second.getSample (ch, i)) << i;
        }
}

// Parameter changes are picked up once per host block, so host blocks keep a common size here.
INSTANTIATE_TEST_SUITE_P (Sizes, ProcessorBlocking, ::testing::Values (
    BlockingCase { 64, 512 },      // host block larger than prepared: sub-blocks
    BlockingCase { 1, 512 },
    BlockingCase { 100, 512 },     // odd remainder in the last sub-block
    BlockingCase { 4096, 512 }));

TEST (ProcessorAudio, SingleSampleOddAndEmptyBlocksKeepTheStreamIntact)
{
    ProcessorHarness h (48000.0, 512);
    const auto track = noise (1400, 7);
    const std::vector<float> firstHalf (track.begin(), track.begin() + 700), secondHalf (track.begin() + 700, track.end());

    const auto first = h.run (firstHalf, silence (700), 1);
    // Has channels but no samples. If the callback cleared or moved the history here, the second
    // half would come out wrong.
    juce::AudioBuffer<float> empty (4, 0);
    juce::MidiBuffer midi;
    h.processor->processBlock (empty, midi);
    const auto second = h.run (secondHalf, silence (700), 7);

    juce::AudioBuffer<float> whole (2, 1400);
    for (int ch = 0; ch < 2; ++ch)
    {
        whole.copyFrom (ch, 0, first, ch, 0, 700);
        whole.copyFrom (ch, 700, second, ch, 0, 700);
    }
    // The first 496 outputs of the second half come from the end of the first, so the joined
    // output matches only if history survived the change from blocks of 1 to blocks of 7.
    expectDelayedCopy (whole, track, 496);
}

TEST (ProcessorAudio, MonoTrackWithStereoReference)
{
    ProcessorHarness h (48000.0, 128, AudioChannelSet::mono(), AudioChannelSet::stereo());
    // With a single main channel the sidechain starts at channel 1 of the host's buffer instead of
    // 2.
    ASSERT_EQ (h.mainChannels(), 1);
    h.processor->setListenSum (true);
    const auto track = noise (3000, 8), reference = noise (3000, 9);
    const auto out = h.run (track, reference, 128);

    // The reference goes through the same latency as the track and is added at full level, so
    // equal indices line up.
    for (int i = 496; i < 3000; ++i)
        ASSERT_NEAR (out.getSample (0, i), track[(size_t) (i - 496)] + reference[(size_t) (i - 496)], 1e-6f);
}

TEST (ProcessorAudio, ListenSumWithoutSidechainIsTheCorrectedTrackAlone)
{
    ProcessorHarness h (48000.0, 512, AudioChannelSet::stereo(), AudioChannelSet::disabled());
    h.processor->setListenSum (true);
    const auto track = noise (2000, 10);
    expectDelayedCopy (h.run (track, {}, 512), track, 496);
    EXPECT_FALSE (h.processor->isReferencePresent());
    EXPECT_FALSE (h.processor->hasMeterReading());
}

TEST (ProcessorAudio, ListenSumAddsTheAlignedReferenceButTheMeterIgnoresIt)
{
    ProcessorHarness h;
    const auto track = noise (48000, 11), reference = noise (48000, 12);

    h.processor->setListenSum (true);
    const auto out = h.run (track, reference, 512);
    for (int i = 496; i < 48000; i += 97)
        ASSERT_NEAR (out.getSample (1, i), track[(size_t) (i - 496)] + reference[(size_t) (i - 496)], 1e-6f);

    // Uncorrelated noise: a meter that saw the summed output would read about 0.7.
    ASSERT_TRUE (h.processor->hasMeterReading());
    // For t and r of equal power, t + r correlates with r at 1 / sqrt (2), about 0.71. Real noise
    // is only roughly uncorrelated, hence the wide tolerance.
    EXPECT_NEAR (h.processor->getCorrelation(), 0.0f, 0.1f);
    // Delay and polarity are at their defaults, so there is no correction to gain from; this holds
    // far more tightly than the correlation.
    EXPECT_NEAR (h.processor->getSumGainDb(), 0.0f, 1e-4f);
}

TEST (ProcessorAudio, ReferencePresentHoldsForTwoSeconds)
{
    ProcessorHarness h (48000.0, 480);
    h.run (silence (4800), noise (4800, 13), 480);
    EXPECT_TRUE (h.processor->isReferencePresent());

    // 95520 samples are 199 blocks of 480. The next block brings the silence to exactly 96000
    // samples, two seconds, and there the flag must already fall.
    h.run (silence (96000 - 480), silence (96000 - 480), 480);   // 2 s minus one block
    EXPECT_TRUE (h.processor->isReferencePresent());
    h.run (silence (480), silence (480), 480);
    EXPECT_FALSE (h.processor->isReferencePresent());
}

TEST (ProcessorAudio, ReferencePresentFallsWhenTheSidechainIsDisabled)
{
    ProcessorHarness h (48000.0, 480);
    h.run (silence (4800), noise (4800, 14), 480);
    ASSERT_TRUE (h.processor->isReferencePresent());

    // Only 480 samples follow, far short of the two-second hold, so the flag must fall because the
    // bus is gone and not because time ran out.
    h.processor->getBus (true, 1)->enable (false);
    h.processor->prepareToPlay (48000.0, 480);
    h.run (silence (480), {}, 480);
    EXPECT_FALSE (h.processor->isReferencePresent());
}

TEST (ProcessorAudio, NonFiniteSamplesNeverReachTheOutputOrTheMeter)
{
    ProcessorHarness h (48000.0, 256);
    h.set ("delay", 0.013f);   // fractional: every input sample is spread over 32 outputs
    h.processor->prepareToPlay (48000.0, 256);
    auto track = noise (4096, 15), reference = noise (4096, 16);
    // Bad samples come early so that thousands of good ones follow: a NaN that entered a running
    // sum or a feedback path would stay there. Infinities of opposite sign add up to NaN, so
    // neighbouring ones test that case as well.
    track[100] = std::numeric_limits<float>::quiet_NaN();
    reference[200] = std::numeric_limits<float>::infinity();
    reference[201] = -std::numeric_limits<float>::infinity();

    const auto out = h.run (track, reference, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
            ASSERT_TRUE (std::isfinite (out.getSample (ch, i))) << i;
    EXPECT_TRUE (std::isfinite (h.processor->getCorrelation()));
    EXPECT_TRUE (std::isfinite (h.processor->getSumGainDb()));
}

// The phase stage turns the track after the delay; A/B "original" leaves it out, crossfaded.
TEST (ProcessorAudio, ThePhaseStageFollowsTheDelayAndOriginalLeavesItOut)
{
    ProcessorHarness h;
    h.set ("delay", 1.0f);
    h.set ("phase", 1.0f);
    h.set ("phaseFreq", 200.0f);
    h.processor->prepareToPlay (48000.0, 512);

    const auto track = noise (8000, 23);
    std::vector<float> expected (8000, 0.0f);
    // The expected signal is built in the processor's order, delay first and phase second. 544 is
    // 496 of latency plus 48 for 1 ms; the last 544 track samples would fall past the end and are
    // dropped.
    std::copy (track.begin(), track.end() - 544, expected.begin() + 544);
    zela::testing::turnPhase (expected, { true, 200.0, 1, 0.707 }, 48000.0);

    const auto turned = h.run (track, silence (8000), 512);
    for (int i = 0; i < 8000; ++i)
        ASSERT_NEAR (turned.getSample (1, i), expected[(size_t) i], 1e-5f) << i;

    h.set ("original", 1.0f);
    const auto original = h.run (track, silence (8000), 512);
    // By sample 960 the 20 ms fade is over, and the track index is already 464, so the first run's
    // history no longer plays a part.
    for (int i = 960; i < 8000; ++i)
        ASSERT_NEAR (original.getSample (0, i), i >= 496 ? track[(size_t) (i - 496)] : 0.0f, 1e-6f) << i;
}

TEST (ProcessorAudio, HostBypassKeepsTheTrackOnTheLatencyTimeline)
{
    ProcessorHarness h;
    h.set ("delay", 4.0f);
    h.set ("polarity", 1.0f);
    h.set ("phase", 1.0f);   // left out too
    h.processor->prepareToPlay (48000.0, 512);
    // Bypass must leave this out too: the expected output holds no reference.
    h.processor->setListenSum (true);

    const auto track = noise (6000, 17);
    juce::AudioBuffer<float> buffer (4, 6000);
    // Channels 0 and 1 are the track, 2 and 3 the sidechain. The temporary vector lives until the
    // end of the statement, long enough for copyFrom to copy it.
    for (int ch = 0; ch < 4; ++ch)
        buffer.copyFrom (ch, 0, (ch < 2 ? track : noise (6000, 18)).data(), 6000);
    juce::MidiBuffer midi;
    // One call carries 6000 samples against 512 prepared, so bypass has to cope with oversized
    // blocks as well.
    h.processor->processBlockBypassed (buffer, midi);

    // After the 20 ms crossfade from the old setting, the plain track, delayed by the latency.
    for (int i = 960 + 976; i < 6000; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), track[(size_t) (i - 496)], 1e-6f) << i;
}

TEST (ProcessorAudio, ResetClearsHistoryButKeepsTheSetting)
{
    ProcessorHarness h;
    h.set ("delay", 1.0f);
    h.processor->prepareToPlay (48000.0, 512);
    h.run (noise (2000, 19), noise (2000, 20), 512);
    // The run before leaves 544 samples of noise waiting in the delay line. After the reset the
    // first 544 outputs must be zero and the track must follow at 1 ms straight away, with no
    // fade.
    h.processor->reset();
    EXPECT_FALSE (h.processor->hasMeterReading());

    const auto track = noise (2000, 21);
    expectDelayedCopy (h.run (track, silence (2000), 512), track, 544);
}

TEST (ProcessorAudio, AudioCallbackDoesNotAllocate)
{
    ProcessorHarness h (48000.0, 256);
    h.processor->setListenSum (true);
    juce::AudioBuffer<float> buffer (4, 1000);   // larger than prepared: sub-blocks
    juce::MidiBuffer midi;
    const auto signal = noise (1000, 22);
    for (int ch = 0; ch < 4; ++ch)
        buffer.copyFrom (ch, 0, signal.data(), 1000);

    long allocations = 0;
    for (int i = 0; i < 20; ++i)
    {
        h.processor->setParameterFromPlain ("delay", (float) i * 0.1f);   // keeps crossfades running
        h.processor->setParameterFromPlain ("phase", (float) (i % 2));
        h.processor->setParameterFromPlain ("phaseFreq", 50.0f + (float) i * 10.0f);
        // Created after the parameter calls, so only the two audio callbacks are counted; what
        // setting a parameter allocates is left out.
        zela::test::ScopedAllocationCounter counter;
        h.processor->processBlock (buffer, midi);
        h.processor->processBlockBypassed (buffer, midi);
        allocations += counter.count();
    }
    // Compared once after the loop, outside the counter's scope, so the test framework's own
    // allocations cannot be counted.
    EXPECT_EQ (allocations, 0);
}
