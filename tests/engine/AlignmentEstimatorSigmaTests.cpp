// The sigma a result reports is judged against two answers: the delay that keeps the most of the
// sum of track and reference (what the listener hears), and the one that weighs every bin of the
// band alike (the peak of Re sum W(f) H(f)/|H(f)| e^{+i 2 pi f tau} for the exact path H, the delay
// a magnitude-normalised correlation converges to). Where the path turns the phase across the band
// (an echo, a filter, an all-pass), the estimator's sharp peak lies elsewhere by more than noise
// explains, and the sigma must say so; on a plain delay it must stay near the noise.

#include "AlignmentEstimator.h"
#include "AllPassSection.h"
#include "BandWeighting.h"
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
using Complex = std::complex<double>;

constexpr double pi = 3.14159265358979323846;
constexpr double sampleRate = 48000.0;

/** A noise source under room noise, and its path from track to reference: a delay, then optionally
    an echo, an all-pass and a one-pole low-pass. */
struct Path
{
    const char* name;
    double delay = 0.0;
    double echoDelay = 0.0;   ///< after the direct sound
    float echoGain = 0.0f;
    PhaseSetting allPass {};
    double lowPassPole = 0.0;   ///< y[n] = (1 - p) x[n] + p y[n - 1]; 0 for none
    double roomNoise = 0.0;     ///< noise at each microphone against the source, as an amplitude ratio
    double sourceRollOffHz = 0.0;   ///< the source falls 12 dB an octave from here up; 0 for flat

    /** The source's power at a frequency, against its flat part. */
    double sourcePower (double hz) const
    {
        return sourceRollOffHz > 0.0 ? std::pow (1.0 + std::pow (hz / sourceRollOffHz, 2.0), -2.0) : 1.0;
    }

    Complex response (double hz) const
    {
        const double omega = 2.0 * pi * hz / sampleRate;
        Complex h = std::polar (1.0, -omega * delay);
        h *= 1.0 + (double) echoGain * std::polar (1.0, -omega * echoDelay);
        h *= zela::AllPassSection::design (allPass, sampleRate).response (hz, sampleRate);
        return h * (1.0 - lowPassPole) / (1.0 - lowPassPole * std::polar (1.0, -omega));
    }
};

void PrintTo (const Path& p, std::ostream* os) { *os << p.name; }

void lowPass (std::vector<float>& signal, double pole)
{
    double y = 0.0;

    for (auto& x : signal)
        x = (float) (y = (1.0 - pole) * x + pole * y);
}

struct Heard
{
    AlignResult result;
    double noiseBound = 0.0;   ///< the Cramer-Rao standard error from the trusted bins' coherence
};

Heard listen (const Path& path, unsigned seed)
{
    const NoiseSpec source { sampleRate, (int) sampleRate * 3, 10.0, 0.48 * sampleRate, seed, 0.1, path.sourceRollOffHz };
    auto track = bandNoise (source);
    auto reference = bandNoise (source, path.delay);

    if (path.echoGain != 0.0f)
        zela::testing::mixInto (reference, bandNoise (source, path.delay + path.echoDelay), path.echoGain);

    if (path.allPass.on)
        zela::testing::turnPhase (reference, path.allPass, sampleRate);

    if (path.lowPassPole > 0.0)
        lowPass (reference, path.lowPassPole);

    if (path.roomNoise > 0.0)
    {
        auto room = source;
        room.rollOffHz = 0.0;
        room.rms *= path.roomNoise;
        room.seed = seed + 100;
        zela::testing::mixInto (track, bandNoise (room));
        room.seed = seed + 200;
        zela::testing::mixInto (reference, bandNoise (room));
    }

    AlignmentEstimator estimator;
    estimator.prepare (sampleRate);
    estimator.reset (0);
    estimator.push (track.data(), reference.data(), (int) track.size());

    Heard heard;
    heard.result = estimator.estimate();
    zela::WeightedSpectra weighted;
    weighted.prepare (estimator.getTransformSize());
    heard.noiseBound = zela::weighCrossSpectrum (estimator.getSpectra(), zela::bandEdgesFor (0, sampleRate), sampleRate,
                                                 estimator.getTransformSize(), weighted).sigmaSamples;
    return heard;
}

class PhaseTurningPath : public ::testing::TestWithParam<Path> {};

TEST_P (PhaseTurningPath, ReportsASigmaThatCoversTheError)
{
    const auto path = GetParam();
    const auto heard = listen (path, 11);
    const auto response = [&] (double hz) { return path.response (hz); };
    const double flat = zela::testing::evenlyWeightedDelay (response, sampleRate, 4096, path.delay);
    const double best = zela::testing::delayBestForTheSum (response, [&] (double hz) { return path.sourcePower (hz); }, sampleRate, 4096);

    ASSERT_TRUE (heard.result.found);
    EXPECT_LE (std::abs (heard.result.delaySamples - flat), 3.0 * heard.result.sigmaSamples) << "flat-weighted " << flat;
    EXPECT_LE (std::abs (heard.result.delaySamples - best), 3.0 * heard.result.sigmaSamples) << "best for the sum " << best;
}

// A source falling from 0.5 to 2 kHz up under white room noise: its coherence, and so its weights,
// fall with frequency, while every bin counts alike in the answer. With the noise-only sigma these
// were 5, 7 and 5 sigma off. The last two are graded no clear match; their sigma is reported all
// the same (zela-align --json prints it). A source of the lows through the darker microphone's
// low-pass (a kick's outside one) keeps its sum best a good part of a millisecond after the sharp
// peak of its upper bins: with the noise and the bins' spread alone its sigma did not cover that.
INSTANTIATE_TEST_SUITE_P (
    Paths, PhaseTurningPath,
    ::testing::Values (Path { "EchoFiveSamplesLate", 84.2, 5.0, 0.5f, {}, 0.0, 0.1, 1000.0 },
                       Path { "EchoThroughALowPass", 60.3, 3.0, 0.6f, {}, 0.5, 0.03, 2000.0 },
                       Path { "SecondOrderAllPassAt2kHz", 12.4, 0.0, 0.0f, { true, 2000.0, 2, 2.0 }, 0.0, 0.03, 500.0 },
                       Path { "LowsThroughADarkMicrophone", -37.6, 0.0, 0.0f, {}, 0.97, 0.03, 150.0 }),
    [] (const auto& param) { return std::string (param.param.name); });

class PlainDelay : public ::testing::TestWithParam<double> {};

TEST_P (PlainDelay, KeepsTheNoiseBoundsSigma)
{
    const Path path { "PlainDelay", -211.7, 0.0, 0.0f, {}, 0.0, GetParam() };
    const auto heard = listen (path, 12);

    ASSERT_GT (heard.result.quality, 0);
    EXPECT_GE (heard.result.sigmaSamples, heard.noiseBound);
    EXPECT_LE (heard.result.sigmaSamples, 1.5 * heard.noiseBound);
    EXPECT_LE (std::abs (heard.result.delaySamples - path.delay), 3.0 * heard.result.sigmaSamples);
}

INSTANTIATE_TEST_SUITE_P (RoomNoise, PlainDelay, ::testing::Values (0.03, 0.1, 0.3));   // 30, 20 and 10 dB under

} // namespace

// Through a strong echo the sum's best delay depends on what is played: a low band and a high one
// keep their sums best at lags many samples apart. A source that plays one for a second, then the
// other, leaves the capture's best between them, and the take's next seconds may be either: the
// sigma must cover that. Played together all along, every second agrees, and the sigma stays near
// what noise leaves. The bands' bests lie 20 samples apart; the sigma of the first was a third of
// a sample before the seconds were compared, 9 samples since.
TEST (SumThatMovesWithWhatIsPlayed, WidensTheSigma)
{
    constexpr int delay = 100, echo = 48;
    constexpr float echoGain = 0.8f;
    const auto length = (int) sampleRate * 3;
    const auto low = bandNoise ({ sampleRate, length, 150.0, 400.0, 21, 0.1 });
    const auto high = bandNoise ({ sampleRate, length, 3000.0, 6000.0, 22, 0.1 });

    const auto bestIn = [&] (double lowHz, double highHz)
    {
        const auto path = [&] (double hz)
        {
            const double omega = 2.0 * pi * hz / sampleRate;
            return std::polar (1.0, -omega * delay) * (1.0 + (double) echoGain * std::polar (1.0, -omega * echo));
        };
        return zela::testing::delayBestForTheSum (path, [&] (double hz) { return hz >= lowHz && hz <= highHz ? 1.0 : 0.0; }, sampleRate, 4096);
    };
    const double apart = std::abs (bestIn (150.0, 400.0) - bestIn (3000.0, 6000.0));

    const auto sigmaWith = [&] (bool alternating)
    {
        std::vector<float> source ((size_t) length), reference ((size_t) length, 0.0f);

        for (int n = 0; n < length; ++n)
        {
            const bool lowPlays = (n / (int) sampleRate) % 2 == 0;
            source[(size_t) n] = ! alternating ? low[(size_t) n] + high[(size_t) n] : lowPlays ? low[(size_t) n] : high[(size_t) n];
        }

        for (int n = delay + echo; n < length; ++n)
            reference[(size_t) n] = source[(size_t) (n - delay)] + echoGain * source[(size_t) (n - delay - echo)];

        AlignmentEstimator estimator;
        estimator.prepare (sampleRate);
        estimator.reset (0);
        estimator.push (source.data(), reference.data(), length);
        const auto result = estimator.estimate();
        EXPECT_TRUE (result.found);
        return result.sigmaSamples;
    };

    ASSERT_GT (apart, 8.0);
    EXPECT_GE (sigmaWith (true), 0.25 * apart) << "the bands' bests lie " << apart << " samples apart";
    EXPECT_LE (sigmaWith (false), 0.1 * apart);
}
