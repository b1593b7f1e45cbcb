/*
 * Treats a weighted cross spectrum as a continuous function of lag and measures it around a
 * correlation peak. derivativesAt() sums the bins into a value, slope and curvature, on which
 * refineLag() runs Newton's method. The two spread functions go through visitResiduals() to see
 * the phase each bin has left, so they expect a lag already at the peak. Nothing is kept between
 * calls.
 */
#include "LagRefinement.h"

#include "FrameOverlap.h"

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

    /** Calls visit (term, omega) for every bin turned back by the lag, with the sign of the
        correlation there taken out: each term's argument is the phase that bin has left. */
    template <typename Visit>
    void visitResiduals (const std::vector<std::complex<double>>& a, int transformSize, double lag, Visit&& visit) noexcept
    {
        const double step = 2.0 * pi / transformSize;
        const auto turn = std::polar (1.0, step * lag);
        // At an inverted peak the terms point near 180 degrees; flipping them brings the phases
        // left near 0, so both polarities are measured alike.
        const double sign = derivativesAt (a, transformSize, lag).value < 0.0 ? -1.0 : 1.0;
        std::complex<double> rotation = 1.0;

        for (size_t j = 0; j < a.size(); ++j, rotation *= turn)
            visit (sign * a[j] * rotation, step * (double) j);
    }

    /** The derivatives of r / overlap, from those of r and of the overlap. */
    Derivatives withoutOverlap (Derivatives r, FrameOverlap o) noexcept
    {
        // Quotient rule; the curvature below comes from differentiating r = d * overlap twice and
        // solving for d''. The overlap must not be zero, so the lag has to stay inside the frame
        // length.
        const double first = (r.slope * o.value - r.value * o.slope) / (o.value * o.value);
        Derivatives d;
        d.value = r.value / o.value;
        d.slope = first;
        d.curvature = (r.curvature - 2.0 * o.slope * first - d.value * o.curvature) / o.value;
        return d;
    }
}

double refineLag (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double startLag,
                  int frameLength) noexcept
{
    double lag = startLag;
    // Fixed once at the start, so that a trough is climbed as a peak and the polarity cannot
    // switch between steps.
    const double sign = derivativesAt (weightedSpectrum, transformSize, lag).value < 0.0 ? -1.0 : 1.0;

    for (int i = 0; i < newtonSteps; ++i)
    {
        const auto d = frameLength > 0 ? withoutOverlap (derivativesAt (weightedSpectrum, transformSize, lag), hannOverlap (lag, frameLength))
                                       : derivativesAt (weightedSpectrum, transformSize, lag);
        const double slope = sign * d.slope, curvature = sign * d.curvature;

        // The negated test also stops on a NaN curvature.
        if (! (curvature < 0.0))
            break;   // not a peak's neighbourhood: keep what the grid gave

        // A slope of 0.2 and a curvature of -0.5 move the lag by +0.4; without the clamp a nearly
        // flat curvature would throw it far away.
        lag -= std::clamp (slope / curvature, -0.5, 0.5);
    }

    // Four half-sample steps could drift 2 samples, perhaps onto another peak; a lag more than 1
    // sample away, or NaN, gives the start back.
    return std::abs (lag - startLag) <= 1.0 ? lag : startLag;
}

double lagSpread (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double lag) noexcept
{
    double spread = 0.0, curvature = 0.0;

    visitResiduals (weightedSpectrum, transformSize, lag, [&] (std::complex<double> term, double omega)
    {
        const double omegaSquared = std::pow (omega, 2.0);
        spread += omegaSquared * term.imag() * term.imag();
        curvature += omegaSquared * term.real();
    });

    // Without a positive curvature there is no peak to judge, so 0 does not by itself mean that
    // the bins agree.
    return curvature > 0.0 ? std::sqrt (spread) / curvature : 0.0;
}

double binLagSpread (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double lag) noexcept
{
    double spread = 0.0, curvature = 0.0;

    visitResiduals (weightedSpectrum, transformSize, lag, [&] (std::complex<double> term, double omega)
    {
        const double magnitude = std::abs (term);

        if (magnitude > 0.0)
        {
            spread += term.imag() * term.imag() / magnitude;   // |a| sin^2 of the phase left
            curvature += magnitude * omega * omega;
        }
    });

    // One bin with omega 0.1 and a phase of 0.05 left gives about 0.5 samples, and so do ten such
    // bins, since both sums grow alike.
    return curvature > 0.0 ? std::sqrt (spread / curvature) : 0.0;
}

double phaseAgreement (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double lag) noexcept
{
    double total = 0.0;

    for (const auto& a : weightedSpectrum)
        total += std::abs (a);

    // No term exceeds its magnitude, so the result stays within -1 to 1 up to rounding; a spectrum
    // of zeros gives 0.
    return total > 0.0 ? derivativesAt (weightedSpectrum, transformSize, lag).value / total : 0.0;
}

} // namespace zela
