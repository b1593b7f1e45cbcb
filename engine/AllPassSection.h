#pragma once

#include "PhaseSetting.h"

#include <complex>

namespace zela
{

/**
    One all-pass section's coefficients, normalised, for the transposed direct form II:
    y = b0 x + s1,  s1' = b1 x - a1 y + s2,  s2' = b2 x - a2 y.
    The default is the identity.
*/
struct AllPassSection
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    /** The section for a setting at a sample rate: the identity when off. The frequency is kept
        between 1 Hz and 0.45 x the sample rate and Q between 0.1 and 100, so the section is
        always stable. */
    static AllPassSection design (const PhaseSetting& setting, double sampleRate) noexcept;

    /** The complex gain at a frequency in Hz. */
    std::complex<double> response (double frequency, double sampleRate) const noexcept;

    /** The samples a section started from silence needs before its start has died away to
        e^-5 of its size (the poles' time constant, five times). 0 for the identity. */
    double settlingSamples() const noexcept;

    bool isIdentity() const noexcept { return b0 == 1.0 && b1 == 0.0 && b2 == 0.0 && a1 == 0.0 && a2 == 0.0; }
};

} // namespace zela
