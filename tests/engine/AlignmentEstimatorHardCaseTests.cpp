// Material on which an estimator that gives every bin of the band an equal vote goes wrong:
// band-limited sources (the empty bins vote with random phases and pull toward lag 0; the
// estimator as ZELA first shipped it gave "no clear match" for low-passed noise with band all
// and 132 samples for 150 with a hard cut at 220 Hz and band lows), strong early reflections and a second
// source heard in both microphones. Noise cut off by a brick wall still leaves up to a sample of
// pull from what the Hann frames leak across the cut; it was nearly three samples while the first
// bin above the cut, mostly the main lobe of the last one below it, still had a vote.

#include "AlignmentEstimator.h"
#include "ExampleKick.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using zela::AlignmentEstimator;
using zela::AnalysisBand;
using zela::testing::bandNoise;
using zela::testing::NoiseSpec;

/** A delayed (and echoed) copy of a noise source, with an optional second source in both signals. */
struct HardCase
{
    const char* name;
    NoiseSpec source;
    double delay;
    AnalysisBand band;
    double echoDelay = 0.0;   ///< after the direct sound; 0 for none
    float echoGain = 0.0f;
    double bleedDelay = 0.0;  ///< a quieter broadband source in the track, louder in the reference
    double tolerance = 0.05;  ///< samples
};

void PrintTo (const HardCase& c, std::ostream* os) { *os << c.name; }

class HardCases : public ::testing::TestWithParam<HardCase> {};

TEST_P (HardCases, FindTheTrackSourcesDelay)
{
    const auto c = GetParam();
    auto track = bandNoise (c.source);
    auto reference = bandNoise (c.source, c.delay);

    if (c.echoGain != 0.0f)
        zela::testing::mixInto (reference, bandNoise (c.source, c.delay + c.echoDelay), c.echoGain);

    if (c.bleedDelay != 0.0)
    {
        const NoiseSpec hat { c.source.sampleRate, c.source.length, 6000.0, 18000.0, c.source.seed + 50, 0.02 };
        zela::testing::mixInto (track, bandNoise (hat));
        zela::testing::mixInto (reference, bandNoise (hat, c.bleedDelay), 2.0f);
    }

    AlignmentEstimator estimator;
    estimator.prepare (c.source.sampleRate);
    estimator.reset ((int) c.band);
    estimator.push (track.data(), reference.data(), (int) track.size());
    const auto result = estimator.estimate();

    EXPECT_GT (result.quality, 0);
    EXPECT_NEAR (result.delaySamples, c.delay, c.tolerance);
    EXPECT_FALSE (result.inverted);
}

INSTANTIATE_TEST_SUITE_P (
    Material, HardCases,
    ::testing::Values (
        HardCase { "NoiseRollingOffFrom100HzWithBandAll", { 48000.0, 48000 * 4, 20.0, 21600.0, 3, 0.2, 100.0 }, 37.6, AnalysisBand::all },
        HardCase { "NoiseCutAt150HzWithBandLows", { 44100.0, 44100 * 4, 20.0, 150.0, 4, 0.2 }, -210.3, AnalysisBand::lows, 0, 0, 0, 1.0 },
        HardCase { "NoiseCutAt220HzWithBandLows", { 48000.0, 48000 * 4, 20.0, 220.0, 5, 0.2 }, 150.0, AnalysisBand::lows, 0, 0, 0, 1.0 },
        HardCase { "StrongEarlyReflection", { 48000.0, 48000 * 3, 30.0, 21600.0, 6, 0.1 }, 84.2, AnalysisBand::all, 21.0, 0.7f },
        HardCase { "BassUnderAHatHeardInBothWithBandLows", { 48000.0, 48000 * 3, 30.0, 400.0, 7, 0.2 }, 12.4, AnalysisBand::lows, 0.0, 0.0f, 95.0 }),
    [] (const auto& param) { return std::string (param.param.name); });

// The example pair's kick falls steeply above its body (a pitch-dropping sine with a quiet click):
// with only its loudest bins trusted, the correlation swung from lobe to lobe across the window
// and the pair gave no clear match in band all. Its hits start with a kink and are sampled without
// band-limiting, so their aliases near Nyquist do not follow the delay: 0.15 sample is allowed.
TEST (ExampleKickPair, IsFoundWithHighConfidenceInEveryBand)
{
    const zela::align::KickPattern pattern;
    const auto inside = zela::align::recordKick (pattern, 0.0, 1.0);
    const auto outside = zela::align::recordKick (pattern, 23.4, -0.6);

    for (const auto band : { AnalysisBand::all, AnalysisBand::lows, AnalysisBand::midsHighs })
    {
        AlignmentEstimator estimator;
        estimator.prepare (pattern.sampleRate);
        estimator.reset ((int) band);
        estimator.push (outside.data(), inside.data(), (int) inside.size());
        const auto result = estimator.estimate();

        EXPECT_EQ (result.quality, 2) << (int) band;
        EXPECT_NEAR (result.delaySamples, -23.4, 0.15) << (int) band;
        EXPECT_TRUE (result.inverted) << (int) band;
    }
}

/** A track's own source under a hi-hat that both microphones hear, in the reference
    `hatGainInReference` times as loud as in the track. */
struct HatHeardInBoth
{
    const char* name;
    NoiseSpec source, hat;
    double sourceDelay, hatDelay;
    float hatGainInReference;
};

void PrintTo (const HatHeardInBoth& c, std::ostream* os) { *os << c.name; }

class HatsHeardInBoth : public ::testing::TestWithParam<HatHeardInBoth> {};

// Analysed with band all, the hat's many bins agree on its own delay, and it took the peak with
// high confidence. A track that is nearly all lows now gets a delay only where the lows band's own
// peak confirms it; any track, only the peak of its own source (the loudest thing in it), and where
// the levels cannot tell which peak that is, neither. With or without the phase stage, ALIGN gives
// the source's delay or no clear match, never the hat's.
TEST_P (HatsHeardInBoth, NeverGetTheHatsDelayWithBandAll)
{
    const auto c = GetParam();
    auto track = bandNoise (c.source);
    zela::testing::mixInto (track, bandNoise (c.hat));
    auto reference = bandNoise (c.source, c.sourceDelay);
    zela::testing::mixInto (reference, bandNoise (c.hat, c.hatDelay), c.hatGainInReference);

    AlignmentEstimator estimator;
    estimator.prepare (c.source.sampleRate);
    estimator.reset ((int) AnalysisBand::all);
    estimator.push (track.data(), reference.data(), (int) track.size());

    for (const auto& result : { estimator.estimate(), estimator.estimateWithPhase() })
    {
        if (result.quality > 0)
        {
            EXPECT_NEAR (result.delaySamples, c.sourceDelay, 1.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Material, HatsHeardInBoth,
    ::testing::Values (
        HatHeardInBoth { "Kick", { 48000.0, 48000 * 4, 30.0, 180.0, 11, 0.2 }, { 48000.0, 48000 * 4, 1500.0, 20000.0, 12, 0.02 }, 60.0, -45.0, 2.0f },
        // The hat's bins outnumber the music's six to one; the hat took the peak with medium confidence.
        HatHeardInBoth { "Music", { 48000.0, 48000 * 4, 30.0, 3000.0, 13, 0.1 }, { 48000.0, 48000 * 4, 3000.0, 20000.0, 14, 0.03 }, 70.3, -52.0, 2.0f },
        // Heard as loud in both, the hat's peak is no likelier another source's than the music's.
        HatHeardInBoth { "MusicUnderAHatAsLoudInBoth", { 48000.0, 48000 * 4, 30.0, 3000.0, 13, 0.1 }, { 48000.0, 48000 * 4, 3000.0, 20000.0, 14, 0.03 }, 70.3, -52.0, 1.0f }),
    [] (const auto& param) { return std::string (param.param.name); });

} // namespace
