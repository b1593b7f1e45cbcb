// The estimator judged as the listener hears it: by what the sum of track and reference keeps.
// A cabinet's low cut and its microphone's low-pass turn the phase across the band, so that the
// bins cannot pin the delay to a tenth of the band's shortest period, which the grade once asked
// of every delay; pinned as well as the sum needs, it is offered. A phase stage that would win
// the band's total but leave one third octave deeper than delay and polarity alone is not.

#include "AlignmentEstimator.h"
#include "AllPassSection.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace
{
using zela::AlignmentEstimator;
using zela::AnalysisBand;
using zela::testing::bandNoise;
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

    AlignmentEstimator estimator;
    estimator.prepare (rate);
    estimator.reset ((int) AnalysisBand::all);
    estimator.push (track.data(), reference.data(), (int) track.size());
    const auto result = estimator.estimate();
    ASSERT_GT (result.quality, 0) << zela::getReasonName (result.reason);

    // The best delay and polarity for the sum, on a quarter-sample grid.
    double best = 1e9;

    for (double lag = delay - 20.0; lag <= delay + 20.0; lag += 0.25)
        for (const bool inverted : { false, true })
            best = std::min (best, sumLostDb (power, path, 30.0, 0.45 * rate, rate, lag, inverted));

    EXPECT_LE (sumLostDb (power, path, 30.0, 0.45 * rate, rate, result.delaySamples, result.inverted), best + 0.2);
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

        AlignmentEstimator estimator;
        estimator.prepare (rate);
        estimator.reset ((int) AnalysisBand::all);
        estimator.push (track.data(), reference.data(), (int) track.size());

        EXPECT_EQ (estimator.estimate().quality, 0) << rollOff;
        EXPECT_EQ (estimator.estimateWithPhase().quality, 0) << rollOff;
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

    AlignmentEstimator estimator;
    estimator.prepare (rate);
    estimator.reset ((int) AnalysisBand::midsHighs);
    estimator.push (track.data(), reference.data(), (int) track.size());
    const auto result = estimator.estimateWithPhase();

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

} // namespace
