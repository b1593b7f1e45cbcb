#pragma once

#include <complex>

namespace zela
{

/** What the phase stage does: nothing, or turn the phase with an all-pass of the first order
    (0 degrees at DC, -90 at the corner frequency, -180 at Nyquist) or of the second (-180 at the
    frequency, over a width set by Q). */
struct PhaseSetting
{
    bool on = false;
    double frequency = 100.0;   // Hz
    int order = 1;              // 1 or 2
    double q = 0.707;           // used by the second order

    /** Settings that sound the same are equal: every off setting equals every other. */
    bool operator== (const PhaseSetting& other) const noexcept;
    bool operator!= (const PhaseSetting& other) const noexcept { return ! (*this == other); }
};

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
