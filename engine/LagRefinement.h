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
    curved like a peak is returned unchanged. With a frame length above 0, r is first divided by
    the Hann frames' overlap at each lag (see hannOverlap), for spectra gathered frame by frame.
*/
double refineLag (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double startLag,
                  int frameLength = 0) noexcept;

/**
    The standard error of a refined lag that the spread of the bins' phases around it implies:
    sum |a|^2 w^2 sin^2(res) / (sum |a| w^2 cos(res))^2, with res the phase each bin has left at
    that lag. Large where the bins disagree (echoes, filters, a second source), small where they
    all point to the same lag.
*/
double lagSpread (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double lag) noexcept;

/**
    How far the lags that the bins point to one by one spread around a lag: the standard deviation
    of res / omega (the lag at which a bin's phase alone would agree) over the bins, each counted
    as much as it pins the refined lag, |a| omega^2. Unlike lagSpread() it does not shrink as the
    bins grow in number: it is the scale by which a different weighting of the same bins moves the
    peak. Noise in the phases spreads them too (see CoherenceWeights::lagNoiseSamples).
*/
double binLagSpread (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double lag) noexcept;

/**
    How far the bins agree on a lag: r(lag) / sum |a_j|, 1 when every bin's phase points to it, near
    0 for random phases, negative when they point to the opposite polarity.
*/
double phaseAgreement (const std::vector<std::complex<double>>& weightedSpectrum, int transformSize, double lag) noexcept;

} // namespace zela
