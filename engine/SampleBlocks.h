#pragma once

#include <cstdint>
#include <cstring>

namespace zela::blocks
{

/** The length of the interpolating kernels that applyTaps() runs. */
constexpr int numTaps = 32;

/** x, or 0 when x is NaN or infinite (all exponent bits set). Masks the bit pattern without a
    branch or a floating-point comparison, so that the loops calling it vectorise. */
inline float finiteOrZero (float x) noexcept
{
    constexpr std::uint32_t exponentBits = 0x7f800000u;
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    bits &= 0u - (std::uint32_t) ((bits & exponentBits) != exponentBits);
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

/** destination[i] = source[i], or 0 where source[i] is NaN or infinite. */
void copyFinite (const float* source, float* destination, int count) noexcept;

/** destination[i] = gain x source[i] (gain +1 or -1 copies or inverts exactly). */
void copyScaled (const float* source, float gain, float* destination, int count) noexcept;

/** Pushes samples through a whole-sample delay line in one pass: history[i] = samples[i] (NaN and
    infinities as 0), then samples[i] = gain x history[i - delay]. delay must be at least 1; the
    history must hold delay samples before history[0]. */
void pushAndReadDelayed (float* samples, float* history, int delay, float gain, int count) noexcept;

/** destination[i] = sum over j of taps[j] x source[i + j], j = 0 .. numTaps - 1, accumulated in
    that order. source must hold count + numTaps - 1 samples. */
void applyTaps (const float* source, const float* taps, float* destination, int count) noexcept;

/** destination[i] = incoming[i] x gains[i] + destination[i] x (1 - gains[i]). */
void crossfade (const float* incoming, const float* gains, float* destination, int count) noexcept;

/** destination[i] = (a[i] + b[i]) x 0.5. */
void average (const float* a, const float* b, float* destination, int count) noexcept;

/** The largest magnitude among the finite samples; 0 when there are none. */
float finitePeak (const float* samples, int count) noexcept;

} // namespace zela::blocks
