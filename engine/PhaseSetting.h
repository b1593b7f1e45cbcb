#pragma once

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

} // namespace zela
