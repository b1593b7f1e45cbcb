#include "AlignmentEstimator.h"
#include "PhaseFit.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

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

// A bass amplifier's cabinet: its low cut turns the lows' phase, and the microphone's low-pass and
// an early reflection turn the rest. The bins then disagree on the lag, so ALIGN alone offers
// nothing (the gentlest cabinet's delay and polarity alone keep the sum, and are offered); with
// the stage fitted to the low cut they agree, and the delay is offered with it.
struct Cabinet
{
    double lowCutHz, highCutHz, echoGain, noiseRms;
    bool aloneHasNoClearMatch = true;
};

class PhaseFitOfACabinet : public ::testing::TestWithParam<Cabinet> {};

std::complex<double> butterworth (std::complex<double> s)
{
    return 1.0 / (s * s + std::sqrt (2.0) * s + 1.0);
}

TEST_P (PhaseFitOfACabinet, OffersTheDelayThatAloneHasNoClearMatch)
{
    const auto& c = GetParam();
    const double sampleRate = 48000.0, delay = 37.0, echoDelay = 96.0;
    const auto cabinet = [&] (double hz)
    {
        const double omega = 2.0 * std::acos (-1.0) * hz / sampleRate;
        return butterworth ({ 0.0, -c.lowCutHz / hz }) * butterworth ({ 0.0, hz / c.highCutHz }) * (1.0 + std::polar (c.echoGain, -omega * echoDelay));
    };

    NoiseSpec spec { sampleRate, (int) (sampleRate * 3.0), 30.0, 0.45 * sampleRate, 7, 0.1, 400.0 };
    const auto track = bandNoise (spec);
    auto reference = bandNoise (spec, delay, cabinet);
    spec.seed = 99;
    spec.rms = c.noiseRms;
    zela::testing::mixInto (reference, bandNoise (spec));

    AlignmentEstimator estimator;
    estimator.prepare (sampleRate);
    estimator.reset (0);
    estimator.push (track.data(), reference.data(), (int) track.size());
    if (c.aloneHasNoClearMatch)
    {
        ASSERT_EQ (estimator.estimate().quality, 0);
    }

    // The stage stands for the low cut; the low-pass adds its group delay, sqrt 2 / (2 pi fc).
    const auto result = estimator.estimateWithPhase();
    const double lowPassDelay = std::sqrt (2.0) / (2.0 * std::acos (-1.0) * c.highCutHz) * sampleRate;
    ASSERT_GT (result.quality, 0);
    ASSERT_TRUE (result.phase.on);
    EXPECT_EQ (result.phase.order, 1);
    EXPECT_NEAR (std::log (result.phase.frequency / c.lowCutHz), 0.0, 0.4) << result.phase.frequency;
    EXPECT_NEAR (result.delaySamples, delay + lowPassDelay, 1.5);
    EXPECT_TRUE (result.inverted);   // the cut's +180 degrees at DC against the stage's -180 at the top
}

INSTANTIATE_TEST_SUITE_P (Cabinets, PhaseFitOfACabinet, ::testing::Values (
    Cabinet { 90.0, 2500.0, 0.0, 0.01 },
    Cabinet { 60.0, 5000.0, 0.0, 0.01, false },   // alone: 0.04 dB from the best delay and polarity
    Cabinet { 120.0, 2500.0, 0.3, 0.03 }));

// Two unrelated signals with a bass's spectrum: the stage does not make them a match.
TEST (PhaseFit, FindsNoMatchBetweenUnrelatedSignals)
{
    NoiseSpec spec { 48000.0, 48000 * 3, 30.0, 21600.0, 7, 0.1, 150.0 };
    const auto track = bandNoise (spec);
    spec.seed = 8;
    const auto reference = bandNoise (spec);

    AlignmentEstimator estimator;
    estimator.prepare (spec.sampleRate);
    estimator.reset (0);
    estimator.push (track.data(), reference.data(), (int) track.size());
    const auto result = estimator.estimateWithPhase();

    EXPECT_EQ (result.quality, 0);
    EXPECT_FALSE (result.phase.on);
}

/** A path to the reference: the direct sound, and a cluster of reflections that arrive together. */
struct Room
{
    const char* name;
    double clusterGain;      ///< of each of the four reflections, 0 for none
    double resultDelay;      ///< the delay ALIGN offered, in samples
    bool losesTheSum;        ///< by more than a confidently wrong result does
    bool keepsTheSum;        ///< as closely as a right result does
    double referenceLevel = 1.0;   ///< the reference against the track, as an amplitude ratio
};

void PrintTo (const Room& c, std::ostream* os) { *os << c.name; }

class SumAgainstTheBest : public ::testing::TestWithParam<Room> {};

// What one exact frame of a source (a spectrum falling 12 dB an octave above 800 Hz) and its
// copy through the room accumulate: the direct sound 30 samples on, the reflections 3 ms after
// it, 4 samples apart, so that together they carry the lows. Aligned to the direct sound, the sum
// of track and reference keeps clearly less than aligned to the cluster where the cluster is
// stronger than the direct sound; where it is weaker, or where ALIGN offered the cluster, it does not.
// In between (a cluster of 0.3), the direct sound neither loses the sum clearly nor keeps it as a
// right result does.
// The listener sets the two faders to taste: the sum is judged at equal level, so a room microphone
// 20 dB under the close one (or 20 dB over it) tells the same.
TEST_P (SumAgainstTheBest, TellsWhereAnotherDelayKeepsTheSumClearlyBetter)
{
    const auto c = GetParam();
    const double rate = 48000.0, pi = 3.14159265358979323846;
    AlignmentEstimator estimator;
    estimator.prepare (rate);
    const int size = estimator.getTransformSize();

    zela::AccumulatedSpectra spectra;
    spectra.prepare (size);

    for (int k = 1; k < size / 2; ++k)
    {
        const double hz = k * rate / size;
        const auto at = [&] (double samples) { return std::polar (1.0, -2.0 * pi * hz * samples / rate); };
        auto path = at (30.0);

        for (const double apart : { 0.0, 4.0, 8.0, 12.0 })
            path += c.clusterGain * at (174.0 + apart);

        path *= c.referenceLevel;

        const std::complex<double> source = 1.0 / (1.0 + std::pow (hz / 800.0, 2.0));
        spectra.cross[(size_t) k] = std::conj (source) * source * path;
        spectra.trackPower[(size_t) k] = std::norm (source);
        spectra.referencePower[(size_t) k] = std::norm (source * path);
    }

    spectra.frameWeightSum = spectra.frameWeightSquaredSum = 1.0;
    AlignResult result;
    result.found = true;
    result.quality = 2;
    result.delaySamples = c.resultDelay;

    zela::PhaseFit fit;
    fit.prepare (rate, size);
    EXPECT_EQ (fit.losesTheSum (result, spectra, 0), c.losesTheSum);
    EXPECT_EQ (fit.keepsTheSum (result, spectra, 0), c.keepsTheSum);
}

INSTANTIATE_TEST_SUITE_P (Rooms, SumAgainstTheBest, ::testing::Values (
    Room { "NoReflections", 0.0, 30.0, false, true },
    Room { "AWeakClusterAlignedToTheDirectSound", 0.15, 30.0, false, true },
    Room { "AMiddlingClusterAlignedToTheDirectSound", 0.3, 30.0, false, false },
    Room { "AStrongClusterAlignedToTheDirectSound", 0.45, 30.0, true, false },
    Room { "AStrongClusterAlignedToTheCluster", 0.45, 180.0, false, true },
    Room { "AlignedNowhere", 0.0, 100.0, true, false },
    Room { "AStrongClusterAlignedToTheDirectSound20dBUnder", 0.45, 30.0, true, false, 0.1 },
    Room { "AStrongClusterAlignedToTheDirectSound20dBOver", 0.45, 30.0, true, false, 10.0 },
    Room { "AWeakClusterAlignedToTheDirectSound20dBUnder", 0.15, 30.0, false, true, 0.1 }),
    [] (const auto& param) { return std::string (param.param.name); });

} // namespace
