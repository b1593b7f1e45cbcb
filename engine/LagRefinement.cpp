#include "LagRefinement.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int newtonSteps = 4;

    struct Derivatives
    {
        double value = 0.0, slope = 0.0, curvature = 0.0;
    };

    /** r, r' and r'' at a lag, with the bins' rotations built by repeated multiplication. */
    Derivatives derivativesAt (const std::vector<std::complex<double>>& a, int transformSize, double lag) noexcept
    {
        const double step = 2.0 * pi / transformSize;
        const auto turn = std::polar (1.0, step * lag);
        std::complex<double> rotation = 1.0;
        Derivatives d;

        for (size_t j = 0; j < a.size(); ++j, rotation *= turn)
        {
            const auto term = a[j] * rotation;
            const double omega = step * (double) j;
            d.value += term.real();
            d.slope -= omega * term.imag();
            d.curvature -= omega * omega * term.real();
        }

        return d;
    }
}

double refineLag (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double startLag) noexcept
{
    double lag = startLag;
    const double sign = derivativesAt (weightedSpectrum, transformSize, lag).value < 0.0 ? -1.0 : 1.0;

    for (int i = 0; i < newtonSteps; ++i)
    {
        const auto d = derivativesAt (weightedSpectrum, transformSize, lag);
        const double slope = sign * d.slope, curvature = sign * d.curvature;

        if (! (curvature < 0.0))
            break;   // not a peak's neighbourhood: keep what the grid gave

        lag -= std::clamp (slope / curvature, -0.5, 0.5);
    }

    return std::abs (lag - startLag) <= 1.0 ? lag : startLag;
}

double correlationAt (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double lag) noexcept
{
    return derivativesAt (weightedSpectrum, transformSize, lag).value;
}

} // namespace zela
