/*
 * Checks a delay line through its designed kernel, its sample output and its reported state. Small
 * helpers build impulses and sums of sines, and run() feeds a signal to one line in blocks, so
 * history and fades carry over from one call to the next. A line is prepared before anything else,
 * since its latency follows the sample rate. setImmediately() puts a setting in place at once,
 * while setTarget() files a request that later processing takes up with a crossfade, so samples
 * are pushed before fade state is checked. The last test runs random settings and audio through
 * this line and an earlier one side by side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "DelayLine.h"
#include "PreviousDelayLine.h"

using zela::DelayLine;

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** Runs a mono signal through a line and returns the output. */
    std::vector<float> run (DelayLine& line, std::vector<float> signal, int blockSize = 64)
    {
        // The signal is a copy that process() overwrites in place, so the caller's vector keeps
        // its input. The last block may be shorter: 2400 samples in blocks of 37 give 64 full
        // blocks and one of 32.
        for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
        {
            float* channel = signal.data() + start;
            line.process (&channel, 1, (int) std::min ((size_t) blockSize, signal.size() - start));
        }
        return signal;
    }

    std::vector<float> impulse (int length, int at = 0)
    {
        std::vector<float> x ((size_t) length, 0.0f);
        x[(size_t) at] = 1.0f;
        return x;
    }

    // Compares magnitudes, so an inverted impulse is found too; among equal peaks the first one
    // wins.
    int peakIndex (const std::vector<float>& x)
    {
        return (int) std::distance (x.begin(), std::max_element (x.begin(), x.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    }

    /** Sum of sinusoids below 0.4 x the sample rate, evaluated at a (possibly fractional) time. */
    struct BandLimited
    {
        std::vector<double> freqs, phases;

        BandLimited()
        {
            // The fixed seed gives the same 40 sines in each instance, so a failure can be
            // repeated.
            std::mt19937 rng (7);
            std::uniform_real_distribution<double> f (20.0, 0.4 * 48000.0), p (0.0, 2.0 * pi);
            for (int i = 0; i < 40; ++i) { freqs.push_back (f (rng)); phases.push_back (p (rng)); }
        }

        // Time is in samples at 48 kHz, so this is a reference only for a line prepared at that
        // rate. The sines can be evaluated exactly between samples, which gives the true value a
        // fractional delay has to approximate. Dividing by their number keeps the result within -1
        // to 1.
        double at (double t) const
        {
            double y = 0.0;
            for (size_t i = 0; i < freqs.size(); ++i)
                y += std::sin (2.0 * pi * freqs[i] * t / 48000.0 + phases[i]);
            return y / (double) freqs.size();
        }
    };
}

TEST (DelayLineKernel, FractionalKernelHasUnityGainAndPeaksBetweenCentreTaps)
{
    DelayLine line;
    line.prepare (48000.0, 1);
    zela::DelayKernel kernel;
    line.design (kernel, 0.25, false);

    ASSERT_TRUE (kernel.fractional);
    // 496 is the base latency at 48 kHz, 480 samples for the 10 ms range plus 16. The request of
    // 0.25 adds no whole sample, so its fraction is left to the taps.
    EXPECT_EQ (kernel.integerDelay, 496);
    // Taps that sum to 1 pass a constant signal at its own level.
    EXPECT_NEAR (std::accumulate (kernel.taps.begin(), kernel.taps.end(), 0.0), 1.0, 1e-12);

    const auto largest = std::max_element (kernel.taps.begin(), kernel.taps.end()) - kernel.taps.begin();
    EXPECT_EQ (largest, 15);                      // fraction 0.25 leans towards tap 15
    EXPECT_GT (kernel.taps[16], kernel.taps[14]); // and the peak lies between 15 and 16
}

TEST (DelayLineKernel, NearIntegerDelaysSnapToWholeSamples)
{
    DelayLine line;
    line.prepare (48000.0, 1);
    zela::DelayKernel kernel;

    // Both requests lie 5e-10 from 3, one below and one above, and both must give 496 + 3 = 499.
    // Plain truncation would turn the first into 498 plus a fraction of almost a whole sample.
    line.design (kernel, 2.9999999995, false);
    EXPECT_FALSE (kernel.fractional);
    EXPECT_EQ (kernel.integerDelay, 499);

    line.design (kernel, 3.0000000005, true);
    EXPECT_FALSE (kernel.fractional);
    EXPECT_EQ (kernel.integerDelay, 499);
    EXPECT_TRUE (kernel.inverted);
}

// The expected total is the base latency plus the request after clamping to 10 ms either way. At
// 44.1 kHz the base is 441 + 16 = 457, at 96 kHz it is 960 + 16 = 976. A request of -480 at 48 kHz
// leaves just the 16.
struct TotalDelayCase { double sampleRate; double request; int expectedTotal; };

class DelayLineTotals : public ::testing::TestWithParam<TotalDelayCase> {};

TEST_P (DelayLineTotals, ImpulseAppearsAfterBaseLatencyPlusRequest)
{
    const auto c = GetParam();
    DelayLine line;
    line.prepare (c.sampleRate, 1);
    line.setImmediately (c.request, false);

    // Blocks of 37 do not line up with any of the expected totals, so the impulse comes out in a
    // later block than it went in, at an offset that differs from case to case.
    const auto out = run (line, impulse (2400, 0), 37);
    EXPECT_EQ (peakIndex (out), c.expectedTotal);
    // A whole-sample delay needs no interpolation, so the impulse must keep its full height and
    // not be spread over its neighbours.
    EXPECT_FLOAT_EQ (out[(size_t) c.expectedTotal], 1.0f);
}

INSTANTIATE_TEST_SUITE_P (AcrossTheRange, DelayLineTotals, ::testing::Values (
    TotalDelayCase { 48000.0, -480.0, 16 },
    TotalDelayCase { 48000.0,    0.0, 496 },
    TotalDelayCase { 48000.0,  480.0, 976 },
    TotalDelayCase { 48000.0, 9999.0, 976 },   // clamped to +10 ms
    TotalDelayCase { 48000.0, -1e9, 16 },      // clamped to -10 ms
    TotalDelayCase { 44100.0,    0.0, 457 },
    TotalDelayCase { 96000.0,    0.0, 976 }));

TEST (DelayLine, FractionalDelayMatchesBandLimitedReference)
{
    const BandLimited source;
    const int length = 8192;

    for (const double fraction : { 0.25, 2.5 })
    {
        DelayLine line;
        line.prepare (48000.0, 1);
        line.setImmediately (fraction, false);

        std::vector<float> in ((size_t) length);
        for (int i = 0; i < length; ++i)
            in[(size_t) i] = (float) source.at (i);

        const auto out = run (line, in, 512);
        const double total = line.getBaseLatency() + fraction;

        double errorEnergy = 0.0, signalEnergy = 0.0;
        // The first samples out come from the empty history, while the reference also has values
        // at negative times. Starting at 2048 leaves well over the delay of about 500 samples for
        // the line to fill.
        for (int i = 2048; i < length; ++i)
        {
            const double expected = source.at (i - total);
            errorEnergy += std::pow (out[(size_t) i] - expected, 2.0);
            signalEnergy += expected * expected;
        }

        // -60 dB in energy means an error of about a thousandth of the signal's amplitude.
        EXPECT_LT (10.0 * std::log10 (errorEnergy / signalEnergy), -60.0) << "fraction " << fraction;
    }
}

TEST (DelayLine, PolarityFlipIsARaisedCosineThroughSilence)
{
    DelayLine line;
    line.prepare (48000.0, 1);

    std::vector<float> constant (4000, 0.5f);
    run (line, std::vector<float> (2000, 0.5f));       // fill the history
    // The delay stays at its initial 0, so just the polarity changes. With 2000 equal samples in
    // the history, both sides of the crossfade read 0.5 and the output shows the fade gains alone.
    line.setTarget (0.0, true);
    const auto out = run (line, constant, 100);

    ASSERT_EQ (line.isCurrentlyInverted(), true);
    for (int i = 0; i < 960; ++i)
    {
        // The fade lasts 960 samples, 20 ms at 48 kHz. At i = 479 the gain g is 0.5 and the two
        // polarities cancel to silence; at i = 959 it reaches 1, so the output is already -0.5 on
        // the fade's last sample.
        const double g = 0.5 - 0.5 * std::cos ((i + 1) * pi / 960.0);
        EXPECT_NEAR (out[(size_t) i], -0.5 * g + 0.5 * (1.0 - g), 1e-6) << i;
    }
    EXPECT_FLOAT_EQ (out[960], -0.5f);
    EXPECT_FLOAT_EQ (out[3999], -0.5f);
}

TEST (DelayLine, OnlyTheLatestPendingChangeSurvivesARunningFade)
{
    DelayLine line;
    line.prepare (48000.0, 1);
    std::vector<float> block (100, 0.0f);

    line.setTarget (10.0, false);
    run (line, block);                       // fade towards 10 starts
    for (double d : { 20.0, 30.0, 40.0 })    // requests while the fade runs
        line.setTarget (d, false);
    // The current delay is the one the running fade leads to, so the waiting requests do not show
    // yet.
    EXPECT_DOUBLE_EQ (line.getCurrentDelay(), 10.0);

    // 100 samples of this fade have been played already, and 860 more make up its 960. One sample
    // fewer here and the next check would still see 10.
    run (line, std::vector<float> (860, 0.0f));  // first fade ends exactly here
    run (line, std::vector<float> (1, 0.0f));    // the next one starts with the latest request
    EXPECT_DOUBLE_EQ (line.getCurrentDelay(), 40.0);
    EXPECT_TRUE (line.isFading());
}

TEST (DelayLine, UnchangedTargetStartsNoFade)
{
    DelayLine line;
    line.prepare (48000.0, 1);
    line.setImmediately (12.5, true);
    // Delay and polarity both equal what is playing, so there is nothing to fade to. The ten
    // samples give a fade the chance to start before the check.
    line.setTarget (12.5, true);
    run (line, std::vector<float> (10, 0.0f));
    EXPECT_FALSE (line.isFading());
}

TEST (DelayLine, MonoLineGivenTwoChannelsLeavesTheSecondAlone)
{
    DelayLine line;
    line.prepare (48000.0, 1);
    std::vector<float> left = impulse (64), right = impulse (64);
    float* channels[] = { left.data(), right.data() };
    line.process (channels, 2, 64);

    // The first channel was processed: its impulse went into the history and silence came out in
    // its place. The second has no history in a line prepared for one channel and must keep its
    // samples.
    EXPECT_FLOAT_EQ (left[0], 0.0f);
    EXPECT_EQ (right, impulse (64));
}

TEST (DelayLine, StereoChannelsAreDelayedIndependently)
{
    DelayLine line;
    line.prepare (48000.0, 2);
    // The earliest setting leaves a total delay of 496 - 480 = 16, so impulses at 0 and 5 come out
    // at 16 and 21. Their different positions would reveal channels that share a history.
    line.setImmediately (-480.0, true);
    std::vector<float> left = impulse (64, 0), right = impulse (64, 5);
    float* channels[] = { left.data(), right.data() };
    line.process (channels, 2, 64);

    EXPECT_FLOAT_EQ (left[16], -1.0f);
    EXPECT_FLOAT_EQ (right[21], -1.0f);
}

TEST (DelayLine, NonFiniteInputAndRequestsAreContained)
{
    DelayLine line;
    line.prepare (48000.0, 1);
    line.setImmediately (0.5, false);   // fractional: the filter spreads every input sample

    std::vector<float> in (3000, 0.25f);
    in[10] = std::numeric_limits<float>::quiet_NaN();
    in[11] = std::numeric_limits<float>::infinity();
    in[12] = -std::numeric_limits<float>::infinity();
    const auto out = run (line, in);

    for (float y : out)
        ASSERT_TRUE (std::isfinite (y));
    // The taps sum to 1, so once the bad samples have left the filter the constant input comes
    // back at its own level.
    EXPECT_NEAR (out[2999], 0.25f, 1e-5f);   // long past the filter length

    // The line stands at 0.5, so reading 0 afterwards shows that a NaN request is taken as a delay
    // of 0 and not ignored. One sample has to pass before the request is taken up.
    line.setTarget (std::numeric_limits<double>::quiet_NaN(), false);
    run (line, std::vector<float> (1, 0.0f));
    EXPECT_DOUBLE_EQ (line.getCurrentDelay(), 0.0);
}

TEST (DelayLine, ClearKeepsSettingAndDropsFadeAndPendingChange)
{
    DelayLine line;
    line.prepare (48000.0, 1);
    line.setImmediately (7.0, false);
    // The ten samples start a fade from 7 to 8, and 9 is then left waiting behind it. Clearing
    // keeps 8, the setting being faded to, and drops the waiting 9.
    line.setTarget (8.0, true);
    run (line, std::vector<float> (10, 1.0f));
    line.setTarget (9.0, false);
    line.clear();

    EXPECT_FALSE (line.isFading());
    EXPECT_DOUBLE_EQ (line.getCurrentDelay(), 8.0);
    // At a delay of 8 the total is 504 samples, so 600 are enough for any of the earlier ones to
    // come out if they were still stored.
    const auto out = run (line, std::vector<float> (600, 0.0f));
    for (float y : out)
        ASSERT_EQ (y, 0.0f);   // history is gone
}

TEST (DelayLine, ZeroOrNegativeSampleCountsDoNothing)
{
    DelayLine line;
    line.prepare (48000.0, 1);
    float x = 1.0f;
    float* channel = &x;
    line.process (&channel, 1, 0);
    line.process (&channel, 1, -5);
    // A processed sample would have been replaced by the silence of the empty history, so a 1
    // shows it was left alone.
    EXPECT_EQ (x, 1.0f);
}

// The block-wise stage computes in single precision where the previous one went sample by sample
// in double: across rates, channel counts, block sizes from 0 to 8192, whole and fractional
// delays, crossfades (also ones that change again while fading), polarity flips, clears and
// non-finite input, both must agree within 1e-6 of the peak input.
TEST (DelayLine, MatchesThePreviousSampleBySampleArithmetic)
{
    std::mt19937 rng (11);
    const double rates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 };
    const int blockSizes[] = { 0, 1, 3, 31, 64, 257, 512, 1000, 2048, 4095, 8192 };
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    double worstError = 0.0;

    for (int trial = 0; trial < 48; ++trial)
    {
        const double rate = rates[(size_t) trial % std::size (rates)];
        // The rates repeat every 8 trials and the channel count changes with each such round, so
        // the 48 trials run each rate three times in mono and three times in stereo.
        const int channels = 1 + (trial / 8) % 2;
        DelayLine line;
        zela::test::PreviousDelayLine previous;
        line.prepare (rate, channels);
        previous.prepare (rate, channels);

        const double maximum = line.getMaximumDelay();
        const auto randomDelay = [&]
        {
            // Draws past the maximum make both lines clamp. About three in ten are rounded, so
            // whole-sample delays come up as well as fractional ones.
            const double d = (unit (rng) * 2.0 - 1.0) * maximum * 1.1;   // a little beyond the range too
            return unit (rng) < 0.3 ? std::round (d) : d;
        };

        const double first = randomDelay();
        const bool firstInverted = unit (rng) < 0.5;
        line.setImmediately (first, firstInverted);
        previous.setImmediately (first, firstInverted);

        for (int block = 0; block < 40; ++block)
        {
            // Of the blocks, about 40% bring a new target, 2% a clear and the rest no call at all.
            // Both lines must get the same calls in the same order or their states drift apart.
            const double action = unit (rng);
            if (action < 0.4)
            {
                const double d = randomDelay();
                const bool inverted = unit (rng) < 0.5;
                line.setTarget (d, inverted);
                previous.setTarget (d, inverted);
            }
            else if (action < 0.42)
            {
                line.clear();
                previous.clear();
            }

            const int length = block % 3 == 0 ? (int) (unit (rng) * 8193.0) : blockSizes[(size_t) block % std::size (blockSizes)];
            std::vector<std::vector<float>> mine ((size_t) channels, std::vector<float> ((size_t) length));
            for (auto& channel : mine)
                for (auto& x : channel)
                    x = noise (rng);
            if (length > 10 && unit (rng) < 0.2)
                mine[0][(size_t) length / 2] = std::numeric_limits<float>::quiet_NaN();
            // Copied after the NaN is placed and before processing, because both lines work in
            // place and need the same input.
            auto theirs = mine;

            std::vector<float*> minePointers, theirPointers;
            for (int ch = 0; ch < channels; ++ch)
            {
                minePointers.push_back (mine[(size_t) ch].data());
                theirPointers.push_back (theirs[(size_t) ch].data());
            }
            line.process (minePointers.data(), channels, length);
            previous.process (theirPointers.data(), channels, length);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < length; ++i)
                    worstError = std::max (worstError, (double) std::abs (mine[(size_t) ch][(size_t) i] - theirs[(size_t) ch][(size_t) i]));

            // Fade state and delay must match exactly after each block; the tolerance applies to
            // the samples alone.
            ASSERT_EQ (line.isFading(), previous.isFading()) << "rate " << rate << ", block " << block;
            ASSERT_EQ (line.getCurrentDelay(), previous.getCurrentDelay());
        }

        ASSERT_LE (worstError, 1e-6) << "rate " << rate << ", trial " << trial;   // the peak input is 1
    }
}
