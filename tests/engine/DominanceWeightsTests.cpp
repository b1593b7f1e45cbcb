/*
 * Checks how a frame of two spectra, a track and a reference, is turned into one frame weight and
 * a weight for each bin. The weights follow how far each signal rises above its earlier frames, so
 * a test first sends a steady frame as the level to measure against, then the frame it is about.
 * Weighed keeps that history between calls, and at() reads the weights left by the latest frame.
 */
#include "DominanceWeights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using Spectrum = std::vector<std::complex<double>>;

constexpr double rate = 48000.0;
constexpr int size = 4096;

// Rounds to the nearest bin: 5000 Hz is 426.67 and gives bin 427.
size_t binAt (double hz) { return (size_t) std::lround (hz * size / rate); }

/** A flat spectrum of bins 0 .. N/2 at a level, louder by `gain` from `fromHz` to `toHz`. */
Spectrum spectrum (double level, double gain = 1.0, double fromHz = 0.0, double toHz = 0.0)
{
    Spectrum s ((size_t) size / 2 + 1, level);

    // The end bin is excluded, so 5 to 10 kHz covers bins 427 to 852. With the default limits the
    // range is empty and the spectrum stays flat.
    for (size_t k = binAt (fromHz); k < binAt (toHz); ++k)
        s[k] *= gain;

    return s;
}

double energyOf (const Spectrum& s)
{
    double sum = 0.0;

    for (const auto& x : s)
        sum += std::norm (x);

    return sum;
}

struct Weighed
{
    zela::DominanceWeights weights;

    Weighed() { weights.prepare (rate, size); }

    double frame (const Spectrum& track, const Spectrum& reference)
    {
        // The energies are summed over the same spectra that are passed in, so the whole-frame
        // figures and the bins agree.
        return weights.weigh (track, reference, energyOf (track), energyOf (reference));
    }

    double at (double hz) const { return weights.binWeights()[binAt (hz)]; }
};

TEST (DominanceWeights, ABandTheReferenceRisesInStopsCountingWhileTheLowsKeepTheFramesWeight)
{
    // A hi-hat hit that bleeds into a sustained source's microphone, louder in the reference.
    Weighed w;
    const auto steady = spectrum (1.0);
    EXPECT_DOUBLE_EQ (w.frame (steady, steady), 1.0);

    const auto track = spectrum (1.0, 1.5, 5000.0, 10000.0);
    const double frameWeight = w.frame (track, spectrum (1.0, 6.0, 5000.0, 10000.0));
    const double rise = energyOf (track) / energyOf (steady);

    EXPECT_LT (frameWeight, 0.5);
    EXPECT_DOUBLE_EQ (w.at (200.0), frameWeight);
    EXPECT_DOUBLE_EQ (w.at (2000.0), rise * rise);   // a band both signals hold steady: the track's rise
    EXPECT_LT (w.at (7000.0), 1e-3);
}

TEST (DominanceWeights, TheTracksOwnHitsCountMoreEverywhereUpToALimit)
{
    Weighed w;
    w.frame (spectrum (1.0), spectrum (1.0));
    // Twice the level is 4 times the energy, and the weight is that rise squared, 16. The later
    // jump to level 100 would go far beyond 100, where the weight is capped.
    EXPECT_DOUBLE_EQ (w.frame (spectrum (2.0), spectrum (2.0)), 16.0);

    for (const double hz : { 100.0, 1000.0, 15000.0 })
        EXPECT_DOUBLE_EQ (w.at (hz), 16.0) << hz << " Hz";

    EXPECT_DOUBLE_EQ (w.frame (spectrum (100.0), spectrum (100.0)), 100.0);
    EXPECT_DOUBLE_EQ (w.at (15000.0), 100.0);
}

TEST (DominanceWeights, ABandEitherSignalLeavesSilentTellsNothing)
{
    Weighed w;
    w.frame (spectrum (1.0), spectrum (1.0));
    w.frame (spectrum (1.0, 0.0, 5000.0, 10000.0), spectrum (1.0));   // the track silent there
    w.frame (spectrum (1.0), spectrum (1.0, 0.0, 5000.0, 10000.0));   // the reference silent there

    // A silent band offers a division by zero, so each weight must stay finite and above zero.
    for (const double weight : w.weights.binWeights())
        ASSERT_TRUE (std::isfinite (weight) && weight > 0.0);

    EXPECT_NEAR (w.at (7000.0), 1.0, 0.2);
}
} // namespace
