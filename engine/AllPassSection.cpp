/*
 * Turns a phase setting into the coefficients of a first- or second-order all-pass section.
 * design() is the only step that knows the setting; response() and settlingSamples() work from the
 * coefficients alone, so they serve both orders.
 */
#include "AllPassSection.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
}

AllPassSection AllPassSection::design (const PhaseSetting& setting, double sampleRate) noexcept
{
    if (! setting.on || ! (sampleRate > 0.0))
        return {};

    // NaN would pass through clamp unchanged, so non-finite values are replaced first.
    const double frequency = std::clamp (std::isfinite (setting.frequency) ? setting.frequency : 100.0, 1.0, 0.45 * sampleRate);

    if (setting.order != 2)
    {
        const double t = std::tan (pi * frequency / sampleRate);
        // At a quarter of the sample rate t is 1 and a is 0, leaving a plain one-sample delay.
        const double a = (t - 1.0) / (t + 1.0);
        return { a, 1.0, 0.0, a, 0.0 };
    }

    const double q = std::clamp (std::isfinite (setting.q) ? setting.q : 0.707, 0.1, 100.0);
    const double w = 2.0 * pi * frequency / sampleRate;
    const double alpha = std::sin (w) / (2.0 * q);
    const double a1 = -2.0 * std::cos (w) / (1.0 + alpha);
    const double a2 = (1.0 - alpha) / (1.0 + alpha);
    // The numerator is the denominator reversed, which holds the gain at 1 and changes only the
    // phase.
    return { a2, a1, 1.0, a1, a2 };
}

std::complex<double> AllPassSection::response (double frequency, double sampleRate) const noexcept
{
    const auto z1 = std::polar (1.0, -2.0 * pi * frequency / sampleRate);   // z^-1
    const auto z2 = z1 * z1;
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
}

double AllPassSection::settlingSamples() const noexcept
{
    // The radius of the slowest pole of 1 + a1 z^-1 + a2 z^-2: a pair of complex poles shares
    // sqrt(a2); real ones lie at (-a1 +/- sqrt(a1^2 - 4 a2)) / 2.
    const double discriminant = a1 * a1 - 4.0 * a2;
    // With a2 = 0 this reduces to |a1|: 0.9 gives 5 / 0.1 = 50 samples.
    const double radius = discriminant < 0.0 ? std::sqrt (a2) : 0.5 * (std::abs (a1) + std::sqrt (discriminant));

    if (radius <= 0.0)
        return 0.0;

    return 5.0 / std::max (1e-9, 1.0 - radius);
}

} // namespace zela
