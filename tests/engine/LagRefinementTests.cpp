#include "LagRefinement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

/** The weighted spectrum of a pure delay: a_j = w_j e^{-i 2 pi j d / N}. */
std::vector<std::complex<double>> delayed (double delay, int transformSize, int firstBin, int lastBin, double sign = 1.0)
{
    std::vector<std::complex<double>> a ((size_t) transformSize / 2);

    for (int j = firstBin; j <= lastBin; ++j)
        a[(size_t) j] = std::polar (sign, -2.0 * pi * j * delay / transformSize);

    return a;
}

TEST (LagRefinement, ConvergesOnTheContinuousPeakFromAnywhereNearIt)
{
    // A narrow band makes a broad peak, where a grid and a parabola are furthest off.
    for (const auto& [delay, start, sign] : { std::tuple { 150.0, 149.6, 1.0 }, { -37.3, -37.0, -1.0 }, { 0.41, 0.0, 1.0 } })
    {
        const auto a = delayed (delay, 4096, 3, 20, sign);
        EXPECT_NEAR (zela::refineLag (a, 4096, start), delay, 1e-6) << delay;
        EXPECT_NEAR (zela::lagSpread (a, 4096, delay), 0.0, 1e-9) << delay;   // every bin agrees
    }
}

TEST (LagRefinement, StaysPutWhereThereIsNoPeak)
{
    const std::vector<std::complex<double>> silent (2048);
    EXPECT_EQ (zela::refineLag (silent, 4096, 12.5), 12.5);

    // Half a period away from a single bin's peak the correlation is a trough of the other sign:
    // the refinement follows that sign's peak instead of running off.
    const auto a = delayed (0.0, 4096, 100, 100);
    EXPECT_NEAR (std::abs (zela::refineLag (a, 4096, 20.48 - 0.3) - 20.48), 0.0, 1e-6);
}

TEST (LagRefinement, BinLagSpreadIsTheScaleOfThePhaseTurnWhateverTheNumberOfBins)
{
    // A first-order all-pass's turn (at a tenth of the sampling frequency) on a delay, sampled
    // with twice as many bins across the same frequencies: the bins' lags spread alike, while the
    // noise-like spread of lagSpread() falls by about the square root of two.
    const auto turned = [] (int transformSize)
    {
        auto a = delayed (25.0, transformSize, transformSize / 400, transformSize * 9 / 20);

        for (size_t j = 0; j < a.size(); ++j)
            a[j] *= std::polar (1.0, -2.0 * std::atan (10.0 * (double) j / transformSize));

        return a;
    };
    const auto coarse = turned (4096), fine = turned (8192);
    const double coarseLag = zela::refineLag (coarse, 4096, 25.0), fineLag = zela::refineLag (fine, 8192, 25.0);

    EXPECT_NEAR (zela::binLagSpread (fine, 8192, fineLag) / zela::binLagSpread (coarse, 4096, coarseLag), 1.0, 0.01);
    EXPECT_NEAR (zela::lagSpread (coarse, 4096, coarseLag) / zela::lagSpread (fine, 8192, fineLag), std::sqrt (2.0), 0.05);
    EXPECT_GT (zela::binLagSpread (coarse, 4096, coarseLag), 0.1);
    EXPECT_NEAR (zela::binLagSpread (delayed (25.0, 4096, 10, 1800), 4096, 25.0), 0.0, 1e-9);   // every bin agrees
}

TEST (LagRefinement, PhaseAgreementIsOneAtADelaysLagAndFallsWhereThePhaseTurns)
{
    const auto a = delayed (37.3, 4096, 10, 800), inverted = delayed (37.3, 4096, 10, 800, -1.0);
    EXPECT_NEAR (zela::phaseAgreement (a, 4096, 37.3), 1.0, 1e-9);
    EXPECT_NEAR (zela::phaseAgreement (inverted, 4096, 37.3), -1.0, 1e-9);
    EXPECT_LT (std::abs (zela::phaseAgreement (a, 4096, 37.3 + 40.0)), 0.1);   // far from the lag

    // The upper half of the band 90 degrees late (a filter turning the phase): no lag makes it agree.
    auto turned = a;

    for (size_t j = 405; j <= 800; ++j)
        turned[j] *= std::complex<double> { 0.0, -1.0 };

    EXPECT_LT (zela::phaseAgreement (turned, 4096, zela::refineLag (turned, 4096, 37.3)), 0.75);
    EXPECT_EQ (zela::phaseAgreement (std::vector<std::complex<double>> (2048), 4096, 0.0), 0.0);
}

} // namespace
