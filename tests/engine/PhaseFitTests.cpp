#include "AlignmentEstimator.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using zela::AlignmentEstimator;
using zela::AlignResult;
using zela::PhaseSetting;
using zela::testing::bandNoise;
using zela::testing::NoiseSpec;

/** What the reference is: the track delayed, maybe inverted and turned by an all-pass, plus noise. */
struct Pair
{
    double delay = 0.0;
    bool inverted = false;
    PhaseSetting turn;
    double rollOffHz = 150.0;   // the track's spectrum falls 12 dB per octave from here, like a bass
};

struct Analysed
{
    AlignResult plain, withPhase;
};

Analysed analyse (const Pair& pair, double sampleRate = 48000.0)
{
    NoiseSpec spec { sampleRate, (int) (sampleRate * 3.0), 30.0, 0.45 * sampleRate, 7, 0.1, pair.rollOffHz };
    const auto track = bandNoise (spec);
    auto reference = bandNoise (spec, pair.delay);

    zela::testing::turnPhase (reference, pair.turn, sampleRate);
    zela::testing::scale (reference, pair.inverted ? -1.0f : 1.0f);
    spec.seed = 99;
    spec.rms = 0.01;   // 20 dB below the signal
    zela::testing::mixInto (reference, bandNoise (spec));

    AlignmentEstimator estimator;
    estimator.prepare (sampleRate);
    estimator.reset (0);
    estimator.push (track.data(), reference.data(), (int) track.size());
    return { estimator.estimate(), estimator.estimateWithPhase() };
}

struct KnownTurn
{
    Pair pair;
    double sampleRate;
};

class PhaseFitOfAKnownTurn : public ::testing::TestWithParam<KnownTurn> {};

// The track played through the fitted stage at the fitted delay and polarity is the reference:
// the fit finds the all-pass, the delay and the polarity the pair was made with.
TEST_P (PhaseFitOfAKnownTurn, FindsTheAllPassWithItsDelayAndPolarity)
{
    const auto& c = GetParam();
    const auto result = analyse (c.pair, c.sampleRate).withPhase;

    ASSERT_TRUE (result.found);
    ASSERT_TRUE (result.phase.on);
    EXPECT_EQ (result.phase.order, c.pair.turn.order);
    EXPECT_NEAR (std::log (result.phase.frequency / c.pair.turn.frequency), 0.0, 0.1) << result.phase.frequency;
    EXPECT_NEAR (result.delaySamples, c.pair.delay, 0.5);
    EXPECT_EQ (result.inverted, c.pair.inverted);
    EXPECT_GT (result.quality, 0);

    if (c.pair.turn.order == 2)
    {
        EXPECT_NEAR (std::log (result.phase.q / c.pair.turn.q), 0.0, 0.3) << result.phase.q;
    }
}

INSTANTIATE_TEST_SUITE_P (Pairs, PhaseFitOfAKnownTurn, ::testing::Values (
    KnownTurn { { 30.0, false, { true, 70.0, 1, 0.707 } }, 48000.0 },
    KnownTurn { { -50.0, true, { true, 180.0, 1, 0.707 }, 400.0 }, 48000.0 },
    KnownTurn { { 80.0, false, { true, 60.0, 1, 0.707 } }, 96000.0 },
    KnownTurn { { 12.0, false, { true, 120.0, 2, 2.0 } }, 44100.0 },
    KnownTurn { { 40.0, false, { true, 70.0, 2, 2.0 } }, 48000.0 }));

// A pair that a delay and a polarity line up already gets exactly what ALIGN gives without the
// stage, with the stage off.
TEST (PhaseFit, IsRefusedWhereDelayAndPolarityAreEnough)
{
    const Pair pairs[] = { { 30.0, false, {} }, { -140.5, true, {}, 2000.0 }, { 7.25, true, {}, 20000.0 } };

    for (const auto& pair : pairs)
    {
        const auto [plain, withPhase] = analyse (pair);
        ASSERT_GT (plain.quality, 0) << pair.delay;
        EXPECT_FALSE (withPhase.phase.on) << pair.delay;
        EXPECT_EQ (withPhase.delaySamples, plain.delaySamples) << pair.delay;
        EXPECT_EQ (withPhase.inverted, plain.inverted) << pair.delay;
        EXPECT_EQ (withPhase.quality, plain.quality) << pair.delay;
    }
}

// A turn that the stage could only follow from beyond its range is refused: a second-order turn at
// 16 Hz, which the fit would otherwise meet at the range's end, 20 Hz.
TEST (PhaseFit, IsRefusedAtTheEndOfItsRange)
{
    const auto [plain, withPhase] = analyse ({ 30.0, false, { true, 16.0, 2, 1.0 }, 100.0 });

    EXPECT_FALSE (withPhase.phase.on) << withPhase.phase.frequency;
    EXPECT_EQ (withPhase.delaySamples, plain.delaySamples);
    EXPECT_EQ (withPhase.quality, plain.quality);
}

} // namespace
