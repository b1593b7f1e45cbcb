#include "AlignmentEstimator.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using zela::AlignmentEstimator;
using zela::AlignResult;
using zela::AnalysisBand;
using zela::testing::bandNoise;
using zela::testing::NoiseSpec;

/** Feeds whole signals in the chunks the analysis thread would drain, then estimates. */
AlignResult analyse (AlignmentEstimator& estimator, const std::vector<float>& track,
                     const std::vector<float>& reference, AnalysisBand band = AnalysisBand::all)
{
    estimator.reset ((int) band);
    const int total = (int) std::min (track.size(), reference.size());

    for (int start = 0; start < total; start += 240)
        estimator.push (track.data() + start, reference.data() + start, std::min (240, total - start));

    return estimator.estimate();
}

AlignResult analyseAt (double sampleRate, const std::vector<float>& track, const std::vector<float>& reference,
                       AnalysisBand band = AnalysisBand::all)
{
    AlignmentEstimator estimator;
    estimator.prepare (sampleRate);
    return analyse (estimator, track, reference, band);
}

NoiseSpec broadband (double sampleRate, unsigned seed = 1, double seconds = 2.5)
{
    return { sampleRate, (int) (sampleRate * seconds), 30.0, 0.45 * sampleRate, seed, 0.1 };
}

struct DelayCase
{
    double sampleRate;
    double delay;
    bool inverted;
};

class KnownDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P (KnownDelay, IsRecoveredWithItsPolarity)
{
    const auto c = GetParam();
    const auto spec = broadband (c.sampleRate);
    const auto track = bandNoise (spec);
    auto reference = bandNoise (spec, c.delay);

    if (c.inverted)
        zela::testing::scale (reference, -1.0f);

    const auto result = analyseAt (c.sampleRate, track, reference);

    EXPECT_TRUE (result.found);
    EXPECT_NEAR (result.delaySamples, c.delay, 0.05);
    EXPECT_EQ (result.inverted, c.inverted);
    EXPECT_EQ (result.quality, 2);
    EXPECT_GT (result.confidence, 3.0);
}

INSTANTIATE_TEST_SUITE_P (
    SampleRates, KnownDelay,
    ::testing::Values (DelayCase { 48000.0, 100.0, false },
                       DelayCase { 48000.0, 100.0, true },
                       DelayCase { 48000.0, 60.0, false },
                       DelayCase { 48000.0, -37.3, true },
                       DelayCase { 48000.0, -2.5, false },
                       DelayCase { 48000.0, 0.0, false },
                       DelayCase { 44100.0, 17.4, false },
                       DelayCase { 44100.0, -400.25, true },
                       DelayCase { 96000.0, 912.6, false },
                       DelayCase { 96000.0, -250.9, true }));

TEST (AlignmentEstimator, FractionalDelaysUnderNoiseHaveASmallMedianError)
{
    std::vector<double> errors;

    for (int i = 0; i < 15; ++i)
    {
        const double delay = -300.0 + 41.37 * i;
        const auto spec = broadband (48000.0, 100u + (unsigned) i);
        const auto track = bandNoise (spec);
        auto reference = bandNoise (spec, delay);
        auto noise = spec;
        noise.seed += 1000;
        zela::testing::mixInto (reference, bandNoise (noise), 0.1f);   // 20 dB below the signal

        const auto result = analyseAt (48000.0, track, reference);
        ASSERT_GT (result.quality, 0) << delay;
        errors.push_back (std::abs (result.delaySamples - delay));
    }

    std::nth_element (errors.begin(), errors.begin() + 7, errors.end());
    EXPECT_LT (errors[7], 0.05);
    EXPECT_LT (*std::max_element (errors.begin(), errors.end()), 0.15);
}

TEST (AlignmentEstimator, EachBandListensOnlyToItsOwnRange)
{
    // Low-passed noise whose reference lags by -150 samples, plus noise above 400 Hz lagging by +37.3.
    const double lowDelay = -150.0, highDelay = 37.3;
    NoiseSpec lows { 48000.0, 48000 * 3, 20.0, 21600.0, 5, 0.2, 100.0 };
    NoiseSpec highs { 48000.0, 48000 * 3, 400.0, 21600.0, 6, 0.1 };

    auto track = bandNoise (lows);
    zela::testing::mixInto (track, bandNoise (highs));
    auto reference = bandNoise (lows, lowDelay);
    zela::testing::mixInto (reference, bandNoise (highs, highDelay));

    const auto lowResult = analyseAt (48000.0, track, reference, AnalysisBand::lows);
    const auto highResult = analyseAt (48000.0, track, reference, AnalysisBand::midsHighs);

    EXPECT_GT (lowResult.quality, 0);
    EXPECT_NEAR (lowResult.delaySamples, lowDelay, 1.0);   // a broad low-frequency peak; its edge bins meet the highs
    EXPECT_EQ (highResult.quality, 2);
    EXPECT_NEAR (highResult.delaySamples, highDelay, 0.05);
}

TEST (AlignmentEstimator, LowPassedMaterialIsFoundInTheLowsBand)
{
    const NoiseSpec kickLike { 44100.0, 44100 * 3, 20.0, 19000.0, 9, 0.2, 80.0 };
    const auto result = analyseAt (44100.0, bandNoise (kickLike), bandNoise (kickLike, 23.6), AnalysisBand::lows);

    EXPECT_GT (result.quality, 0);
    EXPECT_NEAR (result.delaySamples, 23.6, 0.1);
}

enum class Negative { silence, missingReference, unrelated, tooShort, beyondTenMs, notFinite };

class NoClearMatch : public ::testing::TestWithParam<Negative> {};

TEST_P (NoClearMatch, GivesNoUsableResult)
{
    const auto spec = broadband (48000.0);
    auto track = bandNoise (spec);
    auto reference = bandNoise (spec, 20.0);

    switch (GetParam())
    {
        case Negative::silence:          std::fill (track.begin(), track.end(), 0.0f); std::fill (reference.begin(), reference.end(), 0.0f); break;
        case Negative::missingReference: std::fill (reference.begin(), reference.end(), 0.0f); break;
        case Negative::unrelated:        { auto other = spec; other.seed = 77; reference = bandNoise (other); } break;
        case Negative::tooShort:         track.resize (22000); reference.resize (22000); break;   // 9 frames: 0.375 s
        case Negative::beyondTenMs:      reference = bandNoise (spec, 900.0); break;
        case Negative::notFinite:
            for (size_t i = 0; i < track.size(); i += 1500)
                track[i] = (i / 1500) % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
            break;
    }

    const auto result = analyseAt (48000.0, track, reference);
    EXPECT_EQ (result.quality, 0);

    // Why: nothing to analyse, or nothing in common within the window.
    const auto why = [] (Negative n)
    {
        return n == Negative::unrelated || n == Negative::beyondTenMs ? zela::NoMatchReason::noPeak : zela::NoMatchReason::tooLittleAudio;
    };
    EXPECT_EQ (result.reason, why (GetParam())) << zela::getReasonName (result.reason);
}

INSTANTIATE_TEST_SUITE_P (Cases, NoClearMatch,
                          ::testing::Values (Negative::silence, Negative::missingReference, Negative::unrelated,
                                             Negative::tooShort, Negative::beyondTenMs, Negative::notFinite));

// A bass note held near 40 Hz (a period of 25 ms, longer than the window), with a slow vibrato,
// against the same note 16 ms later: one of its repeats lies inside the window, 9 ms early, but
// the vibrato makes a period's repeat less alike, and the true peak beyond the edge stands higher. The delay may lie beyond the window: no clear match, and the reason says so.
TEST (AlignmentEstimator, ASustainedNoteFurtherApartThanTheWindowIsNoMatch)
{
    const double rate = 48000.0, pi = 3.14159265358979323846;
    const auto note = [&] (double lateBySamples)
    {
        std::vector<float> signal ((size_t) (rate * 3.0));

        for (size_t i = 0; i < signal.size(); ++i)
        {
            const double t = ((double) i - lateBySamples) / rate;
            const double phase = 2.0 * pi * 40.0 * (t - 0.02 / (2.0 * pi * 5.0) * std::cos (2.0 * pi * 5.0 * t));   // a slow vibrato
            double sample = 0.0;

            for (int h = 1; h <= 12; ++h)
                sample += std::sin (h * phase + h * h) / h;

            signal[i] = (float) (0.2 * sample * (1.0 + 0.3 * std::sin (2.0 * pi * 1.3 * t)));
        }

        return signal;
    };

    const auto result = analyseAt (rate, note (0.0), note (0.016 * rate));
    EXPECT_EQ (result.quality, 0) << result.delaySamples;
    EXPECT_EQ (result.reason, zela::NoMatchReason::atEdge) << zela::getReasonName (result.reason);
}

TEST (AlignmentEstimator, NothingAcceptedMeansNothingFound)
{
    const auto spec = broadband (48000.0);
    const auto track = bandNoise (spec);
    const std::vector<float> silence (track.size(), 0.0f);
    AlignmentEstimator estimator;

    const auto result = analyse (estimator, track, silence);

    EXPECT_EQ (estimator.getAcceptedFrames(), 0);
    EXPECT_FALSE (result.found);
    EXPECT_EQ (result.delaySamples, 0.0);
    EXPECT_EQ (result.confidence, 0.0);
}

TEST (AlignmentEstimator, APeakAtTheWindowEdgeIsFoundButNotTrusted)
{
    // At 48 kHz the window ends at 480 samples; a quality above 0 needs the peak within 478.75.
    const auto spec = broadband (48000.0);
    const auto track = bandNoise (spec);

    const auto edge = analyseAt (48000.0, track, bandNoise (spec, -479.5));
    EXPECT_TRUE (edge.found);
    EXPECT_NEAR (edge.delaySamples, -479.5, 0.1);
    EXPECT_EQ (edge.quality, 0);
    EXPECT_EQ (edge.reason, zela::NoMatchReason::atEdge);

    const auto inside = analyseAt (48000.0, track, bandNoise (spec, 478.5));
    EXPECT_NEAR (inside.delaySamples, 478.5, 0.05);
    EXPECT_EQ (inside.quality, 2);
    EXPECT_EQ (inside.reason, zela::NoMatchReason::none);
}

TEST (AlignmentEstimator, OnlyFramesWithBothSignalsLoudCount)
{
    AlignmentEstimator estimator;
    const auto loud = bandNoise (broadband (48000.0));
    const std::vector<float> quiet (loud.size(), 0.003f);   // mean square 9e-6: under the floor

    estimator.reset (0);
    estimator.push (loud.data(), quiet.data(), 4096);    // reference below the floor
    estimator.push (quiet.data(), quiet.data(), 2048);   // reference still below: [quiet, quiet]
    estimator.push (quiet.data(), loud.data(), 2048);    // now the track is: [quiet, quiet]
    EXPECT_EQ (estimator.getAcceptedFrames(), 0);

    estimator.push (loud.data(), loud.data(), 2048);   // half of this frame is loud on both sides
    EXPECT_EQ (estimator.getAcceptedFrames(), 1);
    EXPECT_DOUBLE_EQ (estimator.acceptedSeconds(), 2048.0 / 48000.0);
}

TEST (AlignmentEstimator, FramesAreHalfOverlapping)
{
    AlignmentEstimator estimator;
    const auto loud = bandNoise (broadband (48000.0));

    estimator.push (loud.data(), loud.data(), 4096 + 2048 * 46);

    EXPECT_EQ (estimator.getAcceptedFrames(), 47);
    EXPECT_GE (estimator.acceptedSeconds(), 2.0);
}

TEST (AlignmentEstimator, TransformSizeFollowsTheSampleRate)
{
    AlignmentEstimator estimator;
    EXPECT_EQ (estimator.getTransformSize(), 4096);

    for (const auto& [rate, size] : { std::pair { 44100.0, 4096 }, { 50000.0, 4096 }, { 50001.0, 8192 }, { 96000.0, 8192 } })
    {
        estimator.prepare (rate);
        EXPECT_EQ (estimator.getTransformSize(), size) << rate;
    }
}

TEST (AlignmentEstimator, EstimateLeavesTheAccumulationAndPrepareKeepsTheBand)
{
    const auto spec = broadband (48000.0);
    AlignmentEstimator estimator;
    const auto first = analyse (estimator, bandNoise (spec), bandNoise (spec, 12.25), AnalysisBand::midsHighs);
    const auto again = estimator.estimate();

    EXPECT_EQ (first.delaySamples, again.delaySamples);
    EXPECT_EQ (first.confidence, again.confidence);

    estimator.prepare (96000.0);
    EXPECT_EQ (estimator.getBand(), (int) AnalysisBand::midsHighs);
    EXPECT_EQ (estimator.getAcceptedFrames(), 0);
    EXPECT_FALSE (estimator.estimate().found);
}

} // namespace
