/*
 * Evaluates a Hann window's autocorrelation and its two derivatives in closed form, scaled to 1 at
 * lag 0.
 */
#include "FrameOverlap.h"

#include <cmath>

namespace zela
{

FrameOverlap hannOverlap (double lag, int frameLength) noexcept
{
    constexpr double pi = 3.14159265358979323846;
    const double n = frameLength;
    // The overlap is even in the lag, so only the slope takes its sign; from one frame length on,
    // all three are zero up to rounding.
    const double t = std::min (std::abs (lag), n);
    const double sign = lag < 0.0 ? -1.0 : 1.0;
    const double b = 2.0 * pi * t / n, rest = 1.0 - t / n;

    FrameOverlap o;
    o.value = (2.0 / 3.0) * (rest * (1.0 + 0.5 * std::cos (b)) + 3.0 / (4.0 * pi) * std::sin (b));
    o.slope = sign * (2.0 / (3.0 * n)) * (-1.0 + std::cos (b) - pi * rest * std::sin (b));
    o.curvature = (2.0 * pi / (3.0 * n * n)) * (-std::sin (b) - 2.0 * pi * rest * std::cos (b));
    return o;
}

} // namespace zela
