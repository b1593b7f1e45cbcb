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

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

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
// the source's delay or no clear match, never the hat's. A kick under a louder hat (a sixteenth of
// the track's power) still got the hat's delay with the phase stage, which turned the kick's lows
// to agree with it although the lows' own peak ruled it out; one under a hat holding a ninth of
// the track, as loud in both, got it without the stage too (the lows' peak was not asked).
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
        HatHeardInBoth { "KickUnderALouderHat", { 48000.0, 48000 * 4, 30.0, 180.0, 11, 0.2 }, { 48000.0, 48000 * 4, 1500.0, 20000.0, 12, 0.05 }, 60.0, -45.0, 2.0f },
        HatHeardInBoth { "KickUnderALouderHatAsLoudInBoth", { 48000.0, 48000 * 4, 30.0, 180.0, 11, 0.2 }, { 48000.0, 48000 * 4, 1500.0, 20000.0, 12, 0.07 }, 60.0, -45.0, 1.0f },
        // The hat's bins outnumber the music's six to one; the hat took the peak with medium confidence.
        HatHeardInBoth { "Music", { 48000.0, 48000 * 4, 30.0, 3000.0, 13, 0.1 }, { 48000.0, 48000 * 4, 3000.0, 20000.0, 14, 0.03 }, 70.3, -52.0, 2.0f },
        // Heard as loud in both, the hat's peak is no likelier another source's than the music's.
        HatHeardInBoth { "MusicUnderAHatAsLoudInBoth", { 48000.0, 48000 * 4, 30.0, 3000.0, 13, 0.1 }, { 48000.0, 48000 * 4, 3000.0, 20000.0, 14, 0.03 }, 70.3, -52.0, 1.0f }),
    [] (const auto& param) { return std::string (param.param.name); });

// Music heard by a room microphone through four echoes, under a hi-hat's hits that bleed into
// the music's close microphone and are heard twice as loud in the room. The hits' many bins agree on
// their own delay while the music's are turned by the echoes: counted by whole frames, in which
// the music always holds the track, the hat took the peak (and gave no clear match). Weighed half
// octave by half octave, the hits' bins count little in the frames they strike.
TEST (MusicInARoom, IsFoundUnderAHatsHitsHeardLouderInTheRoom)
{
    const double rate = 48000.0, delay = 210.6;
    const int hatDelay = 150;
    const int length = 48000 * 8;
    const auto room = [&] (double hz)
    {
        std::complex<double> response = 1.0;

        for (const auto& [ms, gain] : { std::pair { 2.5, 0.4 }, { 4.9, 0.3 }, { 8.3, 0.4 }, { 11.2, 0.3 } })
            response += gain * std::polar (1.0, -2.0 * 3.14159265358979323846 * hz * ms / 1000.0);

        return response;
    };
    const NoiseSpec music { rate, length, 60.0, 20000.0, 31, 0.1, 800.0 }, hat { rate, length, 5000.0, 18000.0, 32, 0.1 };

    auto hits = bandNoise (hat);
    std::vector<float> delayedHits ((size_t) length, 0.0f);

    for (int i = 0; i < length; ++i)
        hits[(size_t) i] *= (float) std::exp (-(double) (i % 12000) / 1200.0);   // four hits a second

    std::copy (hits.begin(), hits.end() - hatDelay, delayedHits.begin() + hatDelay);

    auto track = bandNoise (music);
    zela::testing::mixInto (track, hits, 0.5f);
    auto reference = bandNoise (music, delay, room);
    zela::testing::mixInto (reference, delayedHits);

    AlignmentEstimator estimator;
    estimator.prepare (rate);
    estimator.reset ((int) AnalysisBand::all);
    estimator.push (track.data(), reference.data(), length);
    const auto result = estimator.estimate();

    EXPECT_GT (result.quality, 0);
    EXPECT_NEAR (result.delaySamples, delay, 1.0);
}

/** A kick drum's body under its beater's click (flat, 30 dB under it), heard by an outside
    microphone through a low-pass at 1.5 kHz (and an echo, or none), under room noise; and a hat
    heard twice as loud in the reference as in the track (unless said otherwise), or none. */
struct KickAndHat
{
    const char* name;
    double hatDelay;
    double hatLevel;          ///< RMS in the track, 0 for no hat
    bool kickFound;           ///< or no clear match
    double echoDelay = 0.0;   ///< after the direct sound
    float echoGain = 0.0f;
    float hatGainInReference = 2.0f;   ///< against its level in the track
    double hatLowHz = 6000.0;          ///< the hat's band runs from here to 18 kHz
};

void PrintTo (const KickAndHat& c, std::ostream* os) { *os << c.name; }

class KickThroughALowPass : public ::testing::TestWithParam<KickAndHat> {};

// The low-pass turns the click's bins, which then disagree on the lag, and delays the lows by five
// samples: band all gave no clear match. Where a hat took the band's strongest peak, the lows' own
// peak did not confirm it, and there was no clear match either. The lows' own usable peak now
// places the kick, and the band's peak there is offered, where the band's bins counted alike put
// the path's peak. A low-pass delays what it passes, so a peak just after the lows' own one is
// not the kick's: searched on both sides of the lows' peak, the hat's peak there was offered, and
// then no clear match; since the ripples that noise leaves on the flanks of the lows' broad peak
// are no side lobes of it, the kick's own peak stands out there, and is offered. A
// loud echo 1.25 ms after the kick delays the lows' peak by more than half a millisecond, which
// the search first did not reach back to. An echo 2 ms after the kick turns the lows' phase so that
// their own peak is pinned only to about 0.1 ms: it then placed no search. A loud echo a third of
// a millisecond after the kick lay in the search as a side lobe of the kick's own peak, which
// then did not stand out enough to be offered. A hat heard as loud in the reference as in the
// track, from 1 kHz up, holds the band's strongest peak, and the track's level cannot tell which
// peak is the kick's: the lows' peak placed no search then, and there was no clear match.
TEST_P (KickThroughALowPass, IsFoundWhereTheLowsPlaceIt)
{
    const auto c = GetParam();
    const double rate = 48000.0, delay = 103.4, corner = 1500.0;
    const int length = 48000 * 3;
    const auto delayedBy = [&] (double samples, double hz) { return std::polar (1.0, -2.0 * 3.14159265358979323846 * hz * samples / rate); };
    const auto lowPass = [&] (double hz) { return 1.0 / std::complex<double> (1.0, hz / corner); };
    const auto echoed = [&] (double hz) { return lowPass (hz) * (1.0 + (double) c.echoGain * delayedBy (c.echoDelay, hz)); };
    const NoiseSpec body { rate, length, 30.0, 20000.0, 21, 0.1, 60.0 }, click { rate, length, 30.0, 20000.0, 24, 0.003 };
    const NoiseSpec hat { rate, length, c.hatLowHz, 18000.0, 25, c.hatLevel };

    auto track = bandNoise (body);
    zela::testing::mixInto (track, bandNoise (click));
    zela::testing::mixInto (track, bandNoise ({ rate, length, 30.0, 20000.0, 22, 0.003 }));
    zela::testing::mixInto (track, bandNoise (hat));
    auto reference = bandNoise (body, delay, echoed);
    zela::testing::mixInto (reference, bandNoise (click, delay, echoed));
    zela::testing::mixInto (reference, bandNoise ({ rate, length, 30.0, 20000.0, 23, 0.003 }));
    zela::testing::mixInto (reference, bandNoise (hat, c.hatDelay), c.hatGainInReference);

    AlignmentEstimator estimator;
    estimator.prepare (rate);
    estimator.reset ((int) AnalysisBand::all);
    estimator.push (track.data(), reference.data(), (int) track.size());
    const auto result = estimator.estimate();
    const double path = zela::testing::evenlyWeightedDelay ([&] (double hz) { return echoed (hz) * delayedBy (delay, hz); }, rate, 4096, delay);

    EXPECT_EQ (result.quality > 0, c.kickFound);

    if (result.quality > 0)
    {
        EXPECT_FALSE (result.inverted);
        EXPECT_NEAR (result.delaySamples, path, 0.05e-3 * rate) << "path " << path;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Material, KickThroughALowPass,
    ::testing::Values (
        KickAndHat { "Alone", 0.0, 0.0, true },
        KickAndHat { "UnderAHatFarFromIt", -45.0, 0.005, true },
        KickAndHat { "UnderAHatJustAfterTheLowsPeak", 103.4 + 5.0 + 12.0, 0.005, true },
        KickAndHat { "UnderAHatWithAnEchoThatDelaysTheLowsFurther", -45.0, 0.005, true, 60.0, 0.8f },
        KickAndHat { "UnderAHatWithAnEchoThatBlursTheLows", -45.0, 0.005, true, 100.0, 0.6f },
        KickAndHat { "UnderAHatWithALoudEchoCloseBehind", -45.0, 0.005, true, 15.0, 0.8f },
        KickAndHat { "UnderAHatAsLoudInBoth", -45.0, 0.01, true, 0.0, 0.0f, 1.0f, 1000.0 }),
    [] (const auto& param) { return std::string (param.param.name); });

/** Music (its accents every half second, over a floor) and a hi-hat hitting between them, twice
    as loud in the reference as in the track. */
struct HitsInTurn
{
    const char* name;
    double musicFloor;
    double hatDecaySeconds;
    float hatGainInTrack;
};

void PrintTo (const HitsInTurn& c, std::ostream* os) { *os << c.name; }

class SourcesThatHitInTurn : public ::testing::TestWithParam<HitsInTurn> {};

// The two share the bins from 2 to 12 kHz. Frames weighted only by how far the track rose above its
// running level counted the hat's hits about as much as the music's accents: the correlation's
// peak stood out from its side lobes by at most 1.9 (or the hat's took it). The track's own accents
// rise more in the track than in the reference, the hat's hits less: weighted by that too, the
// music's peak stands out. (The grade still gives no clear match: at the music's delay, the many
// bins that only the hat fills disagree.)
TEST_P (SourcesThatHitInTurn, TheTracksOwnAccentsLeadTheCorrelation)
{
    const auto c = GetParam();
    const double rate = 48000.0, musicDelay = 70.3, hatDelay = -52.0;
    const int length = 48000 * 4, period = 24000;
    const NoiseSpec music { rate, length, 30.0, 12000.0, 13, 0.1, 1000.0 }, hat { rate, length, 2000.0, 20000.0, 14, 0.05 };

    auto hits = [&] (const NoiseSpec& spec, double delay, int first, double decaySeconds, double floor)
    {
        auto signal = bandNoise (spec, delay);
        zela::testing::shapeIntoHits (signal, rate, first + (int) std::lround (delay), period, decaySeconds * rate, floor, 0.002);
        return signal;
    };

    auto track = hits (music, 0.0, 0, 0.08, c.musicFloor);
    zela::testing::mixInto (track, hits (hat, 0.0, period / 2, c.hatDecaySeconds, 0.0), c.hatGainInTrack);
    auto reference = hits (music, musicDelay, 0, 0.08, c.musicFloor);
    zela::testing::mixInto (reference, hits (hat, hatDelay, period / 2, c.hatDecaySeconds, 0.0), 2.0f * c.hatGainInTrack);

    AlignmentEstimator estimator;
    estimator.prepare (rate);
    estimator.reset ((int) AnalysisBand::all);
    estimator.push (track.data(), reference.data(), (int) track.size());
    const auto result = estimator.estimate();

    EXPECT_NEAR (result.delaySamples, musicDelay, 0.5);
    EXPECT_GE (result.confidence, 2.5);
}

INSTANTIATE_TEST_SUITE_P (
    Material, SourcesThatHitInTurn,
    ::testing::Values (HitsInTurn { "ShortHatHits", 0.1, 0.01, 0.5f },
                       HitsInTurn { "ShortHatHitsAsLoudAsTheMusic", 0.1, 0.01, 1.0f },
                       HitsInTurn { "LongerHatHits", 0.1, 0.03, 0.5f }),
    [] (const auto& param) { return std::string (param.param.name); });

} // namespace
