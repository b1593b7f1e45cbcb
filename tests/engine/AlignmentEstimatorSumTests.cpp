// The estimator judged as the listener hears it: by what the sum of track and reference keeps.
// A cabinet's low cut and its microphone's low-pass turn the phase across the band, so that the
// bins cannot pin the delay to a tenth of the band's shortest period, which the grade once asked
// of every delay; pinned as well as the sum needs, it is offered. A phase stage that would win
// the band's total but leave one third octave deeper than delay and polarity alone is not. A kick
// whose outside microphone turns and delays its lows is offered the delay at which the sum keeps
// most, not its attack's. A clean copy through a filter that turns the top of the band by half a
// turn is offered the sum's best delay and polarity.

#include "AlignmentEstimator.h"
#include "AllPassSection.h"
#include "ExampleKick.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
using zela::AlignmentEstimator;
using zela::AnalysisBand;
using zela::testing::bandNoise;
using zela::testing::filteredThrough;
using zela::testing::paddedSpectrum;
using zela::testing::NoiseSpec;
using Complex = std::complex<double>;

constexpr double pi = 3.14159265358979323846;

Complex butterworth (Complex s)
{
    return 1.0 / (s * s + std::sqrt (2.0) * s + 1.0);
}

Complex delayBy (double samples, double hz, double rate)
{
    return std::polar (1.0, -2.0 * pi * hz * samples / rate);
}

/** The analogue frequency that a digital filter at `rate`, designed by the bilinear transform
    around `cornerHz` (as an equaliser plug-in's are), answers at `hz` with, over the corner. */
double warped (double hz, double cornerHz, double rate)
{
    return std::tan (pi * hz / rate) / std::tan (pi * cornerHz / rate);
}

/** A digital peaking equaliser's response: `gainDb` at `centreHz`, with quality factor q. */
Complex peaking (double hz, double rate, double centreHz, double q, double gainDb)
{
    const double a = std::pow (10.0, gainDb / 40.0);
    const Complex s (0.0, warped (hz, centreHz, rate));
    return (s * s + s * a / q + 1.0) / (s * s + s / (a * q) + 1.0);
}

/** A digital second-order Butterworth low-pass's response. */
Complex lowPass (double hz, double rate, double cornerHz)
{
    return butterworth ({ 0.0, warped (hz, cornerHz, rate) });
}

/** What the sum of a source and its copy through a path loses against a perfect match, in dB,
    with the source's power spectrum, over low .. high Hz, at a delay and polarity (and a stage). */
double sumLostDb (const std::function<double (double)>& power, const std::function<Complex (double)>& path, double low, double high,
                  double rate, double delay, bool inverted, const zela::PhaseSetting& stage = {})
{
    const auto section = zela::AllPassSection::design (stage, rate);
    double perfect = 0.0, kept = 0.0;

    for (double hz = low; hz < high; hz += 2.0)
    {
        const auto corrected = (inverted ? -1.0 : 1.0) * section.response (hz, rate) * delayBy (delay, hz, rate);
        perfect += power (hz) * std::pow (1.0 + std::abs (path (hz)), 2.0);
        kept += power (hz) * std::norm (corrected + path (hz));
    }

    return 10.0 * std::log10 (perfect / kept);
}

/** The least that a lost-sum measure (of a delay and a polarity) gives within `reach` samples of
    `around`: on a one-sample grid, then on a sixteenth of a sample around the grid's best point. */
double leastLostDb (const std::function<double (double, bool)>& lost, double around, double reach)
{
    double best = 1e9, bestLag = around;
    bool bestInverted = false;

    for (double lag = around - reach; lag <= around + reach; lag += 1.0)
        for (const bool inverted : { false, true })
            if (const double l = lost (lag, inverted); l < best)
                std::tie (best, bestLag, bestInverted) = std::tuple { l, lag, inverted };

    for (double lag = bestLag - 1.0; lag <= bestLag + 1.0; lag += 1.0 / 16.0)
        best = std::min (best, lost (lag, bestInverted));

    return best;
}

/** An estimator at `rate` that has heard the whole of a track and a reference in a band. */
std::unique_ptr<AlignmentEstimator> afterHearing (const std::vector<float>& track, const std::vector<float>& reference, double rate,
                                                  AnalysisBand band = AnalysisBand::all)
{
    auto estimator = std::make_unique<AlignmentEstimator>();
    estimator->prepare (rate);
    estimator->reset ((int) band);
    estimator->push (track.data(), reference.data(), (int) track.size());
    return estimator;
}

/** A bass line (noise falling 12 dB an octave above 400 Hz) through an amplifier's cabinet. */
struct Cabinet
{
    const char* name;
    double lowCutHz, highCutHz, echoMs, echoGain;
};

void PrintTo (const Cabinet& c, std::ostream* os) { *os << c.name; }

class ThroughACabinet : public ::testing::TestWithParam<Cabinet> {};

TEST_P (ThroughACabinet, IsOfferedWhereItKeepsTheSum)
{
    const auto c = GetParam();
    const double rate = 48000.0, delay = 37.0;
    const auto path = [&] (double hz)
    {
        return delayBy (delay, hz, rate) * butterworth ({ 0.0, -c.lowCutHz / hz }) * butterworth ({ 0.0, hz / c.highCutHz })
             * (1.0 + c.echoGain * delayBy (c.echoMs * 1e-3 * rate, hz, rate));
    };
    const NoiseSpec source { rate, (int) rate * 3, 30.0, 0.45 * rate, 7, 0.1, 400.0 };
    const auto power = [&] (double hz) { return 1.0 / std::pow (1.0 + std::pow (hz / source.rollOffHz, 2.0), 2.0); };

    const auto track = bandNoise (source);
    auto reference = bandNoise (source, 0.0, path);
    auto noise = source;
    noise.seed = 99;
    noise.rms = 0.01;
    noise.rollOffHz = 0.0;
    zela::testing::mixInto (reference, bandNoise (noise));

    const auto result = afterHearing (track, reference, rate)->estimate();
    ASSERT_GT (result.quality, 0) << zela::getReasonName (result.reason);

    const auto lost = [&] (double lag, bool inverted) { return sumLostDb (power, path, 30.0, 0.45 * rate, rate, lag, inverted); };
    EXPECT_LE (lost (result.delaySamples, result.inverted), leastLostDb (lost, delay, 20.0) + 0.2);
}

INSTANTIATE_TEST_SUITE_P (Bass, ThroughACabinet, ::testing::Values (
    Cabinet { "LowCutAt60", 60.0, 5000.0, 0.0, 0.0 },
    Cabinet { "LowCutAt90DarkTop", 90.0, 2500.0, 0.0, 0.0 },
    Cabinet { "LowCutAt120WithAnEcho", 120.0, 4000.0, 2.0, 0.3 }),
    [] (const auto& param) { return std::string (param.param.name); });

// Two unrelated lines of the same kinds, one through the cabinet: never a usable match.
TEST (ThroughACabinet, UnrelatedLinesAreNoMatch)
{
    const double rate = 48000.0;

    for (const double rollOff : { 200.0, 400.0, 1000.0 })
    {
        const NoiseSpec one { rate, (int) rate * 3, 30.0, 0.45 * rate, 7, 0.1, rollOff };
        auto other = one;
        other.seed = 8;
        const auto track = bandNoise (one);
        const auto reference = bandNoise (other, 37.0, [&] (double hz)
                                          { return butterworth ({ 0.0, -90.0 / hz }) * butterworth ({ 0.0, hz / 2500.0 }); });

        const auto estimator = afterHearing (track, reference, rate);
        EXPECT_EQ (estimator->estimate().quality, 0) << rollOff;
        EXPECT_EQ (estimator->estimateWithPhase().quality, 0) << rollOff;
    }
}

// A snare's shell heard alike by both microphones, its wires by the bottom one through a low cut
// at 500 Hz. The stage the fit finds for the low cut (a first order near 250 Hz, polarity
// inverted) wins the band's total, but turns the shell's third octave against itself: it is not
// offered, and delay and polarity alone keep that third octave.
TEST (PhaseStageOnASnare, ThatWouldDigANotchIsNotOffered)
{
    const double rate = 48000.0, delay = 40.3, shellHz = 300.0, lowCutHz = 500.0;
    const NoiseSpec shell { rate, (int) rate * 4, shellHz * 0.85, shellHz * 1.15, 3, 0.03 };
    const NoiseSpec wires { rate, (int) rate * 4, 60.0, 20000.0, 7, 0.1, 3000.0 };
    const auto wiresPath = [&] (double hz) { return delayBy (delay, hz, rate) * butterworth ({ 0.0, -lowCutHz / hz }); };

    auto track = bandNoise (shell);
    zela::testing::mixInto (track, bandNoise (wires));
    auto reference = bandNoise (shell, delay);
    zela::testing::mixInto (reference, bandNoise (wires, 0.0, wiresPath));

    const auto result = afterHearing (track, reference, rate, AnalysisBand::midsHighs)->estimateWithPhase();

    ASSERT_GT (result.quality, 0);
    EXPECT_FALSE (result.phase.on) << result.phase.frequency;

    // The shell's third octave (267 to 337 Hz), the shell alone: through the stage found without
    // the rule it loses more than 1 dB more than with the delay and polarity offered.
    const auto flat = [] (double) { return 1.0; };
    const auto shellPath = [&] (double hz) { return delayBy (delay, hz, rate); };
    const double low = 1000.0 * std::pow (2.0, -5.0 / 3.0 - 1.0 / 6.0), high = 1000.0 * std::pow (2.0, -5.0 / 3.0 + 1.0 / 6.0);
    const double alone = sumLostDb (flat, shellPath, low, high, rate, result.delaySamples, result.inverted);
    const double staged = sumLostDb (flat, shellPath, low, high, rate, 40.112, true, { true, 248.0, 1, 0.707 });
    EXPECT_GT (staged, alone + 1.0) << staged << " " << alone;
}

/** A kick drum, its lows (noise falling 12 dB an octave above 60 Hz) decaying in 150 ms and its
    attack in 5 ms, twice a second, each hit rising in a millisecond; through `path` and with room
    noise 30 dB under the lows where it is the outside microphone's. */
std::vector<float> kickHits (double rate, double delay, const zela::testing::FrequencyResponse& path, unsigned seed)
{
    const int length = (int) rate * 6, period = (int) rate / 2;
    const NoiseSpec lows { rate, length, 30.0, 20000.0, seed, 0.3, 60.0 }, attack { rate, length, 30.0, 20000.0, seed + 1, 0.05 };
    std::vector<float> kick ((size_t) length, 0.0f);

    for (const auto& [spec, decaySeconds] : { std::pair { lows, 0.15 }, std::pair { attack, 0.005 } })
    {
        auto part = path ? bandNoise (spec, 0.0, path) : bandNoise (spec);
        zela::testing::shapeIntoHits (part, rate, (int) std::lround (delay), period, decaySeconds * rate, 0.0, 0.001);
        zela::testing::mixInto (kick, part);
    }

    if (path)
        zela::testing::mixInto (kick, bandNoise ({ rate, length, 30.0, 20000.0, 99, 0.01 }));

    return kick;
}

/** An outside microphone's path: a low cut near the kick's lows, a low-pass, an echo off the floor. */
struct OutsideMicrophone
{
    const char* name;
    double lowCutHz, echoMs, echoGain;
};

void PrintTo (const OutsideMicrophone& c, std::ostream* os) { *os << c.name; }

zela::testing::FrequencyResponse outsideMicrophone (const OutsideMicrophone& c, double delay, double rate)
{
    return [=] (double hz)
    {
        return delayBy (delay, hz, rate) / Complex (1.0, hz / 1500.0) * butterworth ({ 0.0, -c.lowCutHz / hz })
             * (1.0 + c.echoGain * delayBy (c.echoMs * 1e-3 * rate, hz, rate));
    };
}

class KickThroughALowCut : public ::testing::TestWithParam<OutsideMicrophone> {};

// The low cut turns the lows, which carry the sum, by most of a half turn, and the echo delays
// them: the sum keeps most 2.5 to 3.5 ms after the attack's sharp peak, with the polarity turned,
// and the attack's own delay loses 0.7 dB of it there. The level weighting pointed to the lows'
// later peak, so the sharp peak was contested and there was no clear match. The lows' own peak,
// the sum's best on either half and on the frames the track's own source holds agree: the sum's
// best delay and polarity are offered.
TEST_P (KickThroughALowCut, IsOfferedWhereTheSumKeepsMost)
{
    const auto c = GetParam();
    const double rate = 48000.0, delay = 103.4;
    const auto path = outsideMicrophone (c, delay, rate);
    const auto track = kickHits (rate, 0.0, {}, 21);
    const auto result = afterHearing (track, kickHits (rate, delay, path, 21), rate)->estimateWithPhase();
    ASSERT_GT (result.quality, 0) << zela::getReasonName (result.reason);

    const auto power = [] (double hz) { return 0.09 / std::pow (1.0 + std::pow (hz / 60.0, 2.0), 2.0) + 0.0025 * 0.005 / 0.15; };
    const auto lost = [&] (double lag, bool inverted) { return sumLostDb (power, path, 30.0, 20000.0, rate, lag, inverted); };
    const double best = leastLostDb (lost, delay, 0.01 * rate);   // the whole +/-10 ms window

    EXPECT_LE (sumLostDb (power, path, 30.0, 20000.0, rate, result.delaySamples, result.inverted, result.phase), best + 0.2);
    EXPECT_GT (lost (delay, false), best + 0.5) << "the attack's delay keeps the sum: no case";
}

INSTANTIATE_TEST_SUITE_P (Kick, KickThroughALowCut, ::testing::Values (
    OutsideMicrophone { "LowCutAt80", 80.0, 1.5, 0.3 },
    OutsideMicrophone { "LowCutAt100LouderEcho", 100.0, 2.0, 0.5 },
    OutsideMicrophone { "LowCutAt120LaterEcho", 120.0, 2.5, 0.5 }),
    [] (const auto& param) { return std::string (param.param.name); });

// Two kicks of one rhythm but different drums, the other through the same microphone: the sum's
// best delay is offered only at a peak that passes on its own.
TEST (KickThroughALowCut, AnotherDrumIsNoMatch)
{
    const double rate = 48000.0, delay = 103.4;
    const auto path = outsideMicrophone ({ "LowCutAt100", 100.0, 2.0, 0.5 }, delay, rate);
    const auto estimator = afterHearing (kickHits (rate, 0.0, {}, 21), kickHits (rate, delay, path, 31), rate);
    EXPECT_EQ (estimator->estimateWithPhase().quality, 0);
}

/** The sum of two recordings (30 Hz to 20 kHz) with the track moved by a delay, a polarity and a
    stage, against a perfect match, in dB (see sumLostDb). */
class RecordedSum
{
public:
    RecordedSum (const std::vector<float>& track, const std::vector<float>& reference, double sampleRate)
        : rate (sampleRate), t (paddedSpectrum (track)), r (paddedSpectrum (reference)), size ((int) t.size()) {}

    double lostDb (double delay, bool inverted, const zela::PhaseSetting& stage = {}) const
    {
        const auto section = zela::AllPassSection::design (stage, rate);
        double perfect = 0.0, kept = 0.0;

        for (int k = (int) (30.0 * size / rate); k < (int) (20000.0 * size / rate); ++k)
        {
            const double hz = k * rate / size;
            const auto turn = stage.on ? section.response (hz, rate) : Complex (1.0);
            const auto moved = (inverted ? -1.0 : 1.0) * turn * delayBy (delay, hz, rate) * t[(size_t) k];
            perfect += std::pow (std::abs (t[(size_t) k]) + std::abs (r[(size_t) k]), 2.0);
            kept += std::norm (moved + r[(size_t) k]);
        }

        return 10.0 * std::log10 (perfect / kept);
    }

private:
    double rate;
    std::vector<Complex> t, r;
    int size;
};

// The example kick, its inside microphone scooped at 318 Hz, against an outside one through a
// second-order low-pass at 2.5 kHz with a resonance at 46 Hz, each under its own noise. The scoop
// turns the track's lows later against its attack and the low-pass delays the attack: the lows'
// own usable peak lies just over a peak's span (0.25 ms) from the band's, which keeps the sum, and
// that peak was taken for another source's (no clear match).
TEST (KickThroughAScoopedInsideMicrophone, IsOfferedWhereItKeepsTheSum)
{
    const double rate = 48000.0, delay = 268.1;
    zela::align::KickPattern pattern;
    pattern.seconds = 6.0;
    const auto kick = zela::align::recordKick (pattern, 0.0, 1.0);
    const auto inside = [=] (double hz) { return peaking (hz, rate, 318.0, 1.2, -7.25); };
    const auto outside = [=] (double hz) { return delayBy (delay, hz, rate) * lowPass (hz, rate, 2500.0) * peaking (hz, rate, 45.7, 3.4, 3.5); };
    const auto track = filteredThrough (kick, inside, rate), reference = filteredThrough (kick, outside, rate);

    auto heardTrack = track, heardReference = reference;
    zela::testing::mixInto (heardTrack, bandNoise ({ rate, (int) kick.size(), 30.0, 20000.0, 41, 0.003 }));
    zela::testing::mixInto (heardReference, bandNoise ({ rate, (int) kick.size(), 30.0, 20000.0, 42, 0.003 }));
    const auto result = afterHearing (heardTrack, heardReference, rate)->estimateWithPhase();
    ASSERT_GT (result.quality, 0) << zela::getReasonName (result.reason);

    const RecordedSum sum (track, reference, rate);
    const auto lost = [&] (double lag, bool inverted) { return sum.lostDb (lag, inverted); };
    EXPECT_LE (sum.lostDb (result.delaySamples, result.inverted, result.phase), leastLostDb (lost, delay, 0.002 * rate) + 0.2);
}

/** Pink noise (30 Hz up to 0.45 of the rate) and its copy through one filter, both maybe under
    white noise of their own. */
struct OnePath
{
    const char* name;
    double rate;
    std::function<Complex (double hz, double rate)> filter;
    double noiseDb = -200.0;   ///< each signal's own noise against its level
};

void PrintTo (const OnePath& c, std::ostream* os) { *os << c.name; }

/** The pair a OnePath describes, the reference `delay` samples later; another take of the noise
    where the pair is unrelated. */
std::pair<std::vector<float>, std::vector<float>> recordThrough (const OnePath& c, double delay, bool related = true)
{
    const NoiseSpec source { c.rate, (int) c.rate * 4, 30.0, 0.45 * c.rate, 71, 0.1 };
    auto other = source;
    other.seed = related ? source.seed : 72;
    const auto pink = [] (double hz) { return 1.0 / std::sqrt (hz / 1000.0); };
    auto track = bandNoise (source, 0.0, pink);
    auto reference = bandNoise (other, 0.0, [&] (double hz) { return pink (hz) * c.filter (hz, c.rate) * delayBy (delay, hz, c.rate); });

    for (auto* signal : { &track, &reference })
        zela::testing::mixInto (*signal, bandNoise ({ c.rate, source.length, 30.0, 0.45 * c.rate, signal == &track ? 81u : 82u,
                                                      source.rms * std::pow (10.0, c.noiseDb / 20.0) }));

    return { track, reference };
}

class ThroughOnePath : public ::testing::TestWithParam<OnePath> {};

// Clean copies, and one under noise, whose filter turns the band's many quiet top bins by up to
// half a turn while the lows carry the sum. The sharp correlation counts those bins nearly alike:
// the top's lobe of the other polarity stood beside the peak at 0.6 to 0.75 of it (no clear
// match), or the bins agreeing with the peak were heard louder in the reference than a chance
// sample of the band's, and the peak passed for another source's (sources compete). The sum's
// best delay and polarity, or the peak, are offered.
TEST_P (ThroughOnePath, IsOfferedWhereItKeepsTheSum)
{
    const auto c = GetParam();
    const double delay = 150.5;
    const auto [track, reference] = recordThrough (c, delay);
    const auto result = afterHearing (track, reference, c.rate)->estimateWithPhase();
    ASSERT_GT (result.quality, 0) << zela::getReasonName (result.reason) << ", side lobes " << result.confidence;

    const auto power = [] (double hz) { return 1.0 / hz; };
    const auto path = [&] (double hz) { return c.filter (hz, c.rate) * delayBy (delay, hz, c.rate); };
    const auto lost = [&] (double lag, bool inverted) { return sumLostDb (power, path, 30.0, 0.45 * c.rate, c.rate, lag, inverted); };
    EXPECT_LE (sumLostDb (power, path, 30.0, 0.45 * c.rate, c.rate, result.delaySamples, result.inverted, result.phase),
               leastLostDb (lost, delay, 20.0) + 0.2) << result.delaySamples;
}

/** 6 dB more at 800 Hz, and a low-pass at 8 kHz. */
Complex colouringEq (double hz, double rate)
{
    return peaking (hz, rate, 800.0, 1.0, 6.0) * lowPass (hz, rate, 8000.0);
}

INSTANTIATE_TEST_SUITE_P (Pink, ThroughOnePath, ::testing::Values (
    OnePath { "ColouringEqAt96kHz", 96000.0, colouringEq },
    OnePath { "ColouringEqAt44kHz", 44100.0, colouringEq },
    OnePath { "ColouringEqUnderNoise", 48000.0, colouringEq, -30.0 },
    OnePath { "LowPassAt3kHz", 48000.0, [] (double hz, double rate) { return lowPass (hz, rate, 3000.0); } }),
    [] (const auto& param) { return std::string (param.param.name); });

// A clean capture gets the sum's best only where the delay lies inside the window: a copy 12 ms
// later is no match, nor is another take through the same filter.
TEST (ThroughOnePath, ACopyBeyondTheWindowOrAnotherTakeIsNoMatch)
{
    const OnePath c { "ColouringEq", 48000.0, colouringEq };

    for (const auto& [delay, related] : { std::pair { 0.012 * c.rate, true }, std::pair { 150.5, false } })
    {
        const auto [track, reference] = recordThrough (c, delay, related);
        EXPECT_EQ (afterHearing (track, reference, c.rate)->estimateWithPhase().quality, 0) << delay;
    }
}

} // namespace
