#pragma once

#include <complex>
#include <vector>

namespace zela
{

/** The strongest lag of a correlation within a symmetric window, with its main lobe's neighbourhood. */
struct CorrelationPeak
{
    int index = 0;          ///< lag of the largest |r| (the most negative one among equals)
    double magnitude = -1;  ///< |r| at that lag, -1 when the window held nothing larger
    double value = 0;       ///< signed r at that lag
    double offset = 0;      ///< parabolic refinement, -0.5 .. +0.5 lags
    double sideLobe = 0;    ///< largest |r| outside the main lobe, 0 when there is none
};

/**
    Scans the real part of a circular correlation for lags -halfWidth .. +halfWidth; lag m is read
    at index (size + m % size) % size, so negative lags come from the end of the buffer.

    The main lobe reaches down to the first valley on each side, and on over every maximum of the
    same sign that rises from its valley by less than `ripple` (what noise may lift a lag by) and
    stays under the peak: the ripples noise leaves on a broad peak's flanks are no side lobes.
    The functions below draw a peak's main lobe alike.
*/
CorrelationPeak findCorrelationPeak (const std::vector<std::complex<double>>& correlation, int halfWidth, double ripple = 0.0) noexcept;

/**
    The strongest local maximum of one sign (+1 or -1) within reach of a centre lag and more than
    `apart` lags from `passed`: the peak of another source than the one at `passed`. Its side lobe
    is the largest |r| outside its own main lobe and outside the lags nearer to `passed` than half
    the way to it (what lies there belongs to the other source). magnitude is -1 when there is no
    such maximum.
*/
CorrelationPeak findCorrelationPeakBeside (const std::vector<std::complex<double>>& correlation, int halfWidth, double sign,
                                           int passed, int apart, int centre, int reach, double ripple = 0.0) noexcept;

/**
    The strongest local maximum of one sign (+1 or -1) among lags first .. last, where another
    signal places the source: its side lobe is the largest |r| among those lags before its own
    main lobe (what lies beyond them is taken to be another source's, what follows it within them
    the source's own echoes). magnitude is -1 when there is no such maximum.
*/
CorrelationPeak findCorrelationPeakWithin (const std::vector<std::complex<double>>& correlation, int halfWidth, double sign,
                                           int first, int last, double ripple = 0.0) noexcept;

} // namespace zela
