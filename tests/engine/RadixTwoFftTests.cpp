/*
 * Checks the transform against a direct evaluation of the DFT sum at small sizes, by a round trip
 * at a large one, and with a single tone whose bin is known. Together they pin down the sign of
 * the exponent and the scaling, which a round trip alone cannot.
 */
#include "RadixTwoFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
using zela::RadixTwoFft;
using Complex = RadixTwoFft::Complex;

// The fixed seed repeats the same signal on each run, so a failure can be reproduced.
std::vector<Complex> randomSignal (int size, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<Complex> x ((size_t) size);

    for (auto& v : x)
        v = { uniform (random), uniform (random) };

    return x;
}

/** The textbook definition, X[k] = sum x[n] exp(sign 2 pi i k n / N). */
std::vector<Complex> naiveDft (const std::vector<Complex>& x, double sign)
{
    const auto n = x.size();
    const double pi = 3.14159265358979323846;
    std::vector<Complex> result (n);

    // Taking k * i modulo n leaves the value unchanged but keeps the angle within one turn, where
    // it loses less precision.
    for (size_t k = 0; k < n; ++k)
        for (size_t i = 0; i < n; ++i)
            result[k] += x[i] * std::polar (1.0, sign * 2.0 * pi * (double) ((k * i) % n) / (double) n);

    return result;
}

class RadixTwoFftOrders : public ::testing::TestWithParam<int> {};

TEST_P (RadixTwoFftOrders, MatchesTheDefinitionInBothDirections)
{
    const RadixTwoFft fft (GetParam());
    const auto x = randomSignal (fft.getSize(), 7);

    auto forward = x;
    fft.forward (forward.data());
    auto inverse = x;
    fft.inverse (inverse.data());

    const auto expectedForward = naiveDft (x, -1.0);
    const auto expectedInverse = naiveDft (x, +1.0);

    for (size_t k = 0; k < x.size(); ++k)
    {
        EXPECT_NEAR (std::abs (forward[k] - expectedForward[k]), 0.0, 1e-9) << "bin " << k;
        // inverse() divides by the size and the plain sum does not, so the size is multiplied back
        // in.
        EXPECT_NEAR (std::abs (inverse[k] * (double) x.size() - expectedInverse[k]), 0.0, 1e-9) << "bin " << k;
    }
}

// Orders are powers of two: 0 is the single-sample case and 9 gives 512 points.
INSTANTIATE_TEST_SUITE_P (SmallSizes, RadixTwoFftOrders, ::testing::Values (0, 1, 2, 3, 6, 9));

TEST (RadixTwoFft, RoundTripRestoresTheLargestAnalysisSize)
{
    const RadixTwoFft fft (15);
    const auto x = randomSignal (fft.getSize(), 3);
    auto y = x;

    fft.forward (y.data());
    fft.inverse (y.data());

    double worst = 0.0;

    for (size_t i = 0; i < x.size(); ++i)
        worst = std::max (worst, std::abs (y[i] - x[i]));

    EXPECT_LT (worst, 1e-12);
}

TEST (RadixTwoFft, ForwardPutsAPositiveFrequencyInItsBin)
{
    const RadixTwoFft fft (5);
    const double pi = 3.14159265358979323846;
    std::vector<Complex> x (32);

    for (size_t i = 0; i < x.size(); ++i)
        x[i] = std::polar (1.0, 2.0 * pi * 3.0 * (double) i / 32.0);

    fft.forward (x.data());

    // All 32 samples add in phase in bin 3, so forward() must not scale. The opposite sign would
    // put the peak in bin 29, which is 32 - 3.
    EXPECT_NEAR (x[3].real(), 32.0, 1e-9);
    EXPECT_NEAR (std::abs (x[29]), 0.0, 1e-9);
}

} // namespace
