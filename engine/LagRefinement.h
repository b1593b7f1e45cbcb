#pragma once

#include <complex>
#include <vector>

namespace zela
{

/**
    Refines the lag of a correlation peak on the continuous correlation
        r(tau) = Re sum_j a_j e^{+i 2 pi j tau / N}
    of a weighted cross spectrum (a_j at bin j, j = 0 .. a.size() - 1, N the transform size) by
    Newton steps from a starting lag near the peak, in samples. The peak is the extremum of the
    same sign as r at the start; steps are limited to half a sample, and a start where r is not
    curved like a peak is returned unchanged.
*/
double refineLag (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double startLag) noexcept;

/** r(tau) of the same sum, in samples. */
double correlationAt (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double lag) noexcept;

} // namespace zela
