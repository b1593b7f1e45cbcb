#include "SampleBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The loops below are written so that the compiler vectorises them for the baseline instruction
// set (SSE2 on amd64): frames in the vectorised dimension, sums never reordered. Built by GCC for
// amd64, applyTaps also gets an AVX2 + FMA version that the loader picks on CPUs that have them
// (not in sanitizer builds, whose runtimes start after such load-time choices are made).
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) \
    && ! defined(__SANITIZE_THREAD__) && ! defined(__SANITIZE_ADDRESS__)
 #define ZELA_WIDER_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
 #define ZELA_WIDER_CLONES
#endif

namespace zela::blocks
{

void copyFinite (const float* __restrict source, float* __restrict destination, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        destination[i] = finiteOrZero (source[i]);
}

void copyScaled (const float* __restrict source, float gain, float* __restrict destination, int count) noexcept
{
    if (gain == 1.0f)
    {
        if (count > 0)
            std::memcpy (destination, source, (size_t) count * sizeof (float));
        return;
    }

    for (int i = 0; i < count; ++i)
        destination[i] = gain * source[i];
}

namespace
{
    constexpr int halfTaps = numTaps / 2;

    /** One output of applyTaps. The sum runs in two halves, each from its outer tap inwards, so
        that the large centre taps come last and the rounding of the small ones stays small. */
    inline float tapSum (const float* source, const float* taps) noexcept
    {
        float early = 0.0f, late = 0.0f;
        for (int j = 0; j < halfTaps; ++j)
        {
            early += taps[j] * source[j];
            late += taps[numTaps - 1 - j] * source[numTaps - 1 - j];
        }
        return early + late;
    }

   #if defined(__GNUC__)
    // Eight frames in one generic vector: the compiler maps it onto whatever vector registers the
    // target has (two SSE registers on plain amd64, one AVX register in the wider clone).
    typedef float Frames __attribute__ ((vector_size (32)));
    constexpr int framesPerVector = (int) (sizeof (Frames) / sizeof (float));

    inline void load (Frames& v, const float* p) noexcept { std::memcpy (&v, p, sizeof v); }

    /** tapSum for sixteen frames at once, with the same order of additions. */
    inline void tapSums16 (const float* __restrict source, const float* __restrict taps, float* __restrict destination) noexcept
    {
        Frames early0 {}, early1 {}, late0 {}, late1 {}, x;

        for (int j = 0; j < halfTaps; ++j)
        {
            const float a = taps[j], b = taps[numTaps - 1 - j];
            load (x, source + j);                                       early0 += a * x;
            load (x, source + j + framesPerVector);                     early1 += a * x;
            load (x, source + numTaps - 1 - j);                         late0 += b * x;
            load (x, source + numTaps - 1 - j + framesPerVector);       late1 += b * x;
        }

        early0 += late0;
        early1 += late1;
        std::memcpy (destination, &early0, sizeof early0);
        std::memcpy (destination + framesPerVector, &early1, sizeof early1);
    }
   #endif
}

ZELA_WIDER_CLONES
void applyTaps (const float* __restrict source, const float* __restrict taps, float* __restrict destination, int count) noexcept
{
    int i = 0;

   #if defined(__GNUC__)
    for (; i + 2 * framesPerVector <= count; i += 2 * framesPerVector)
        tapSums16 (source + i, taps, destination + i);
   #endif

    for (; i < count; ++i)
        destination[i] = tapSum (source + i, taps);
}

void crossfade (const float* __restrict incoming, const float* __restrict gains, float* __restrict destination, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        destination[i] = incoming[i] * gains[i] + destination[i] * (1.0f - gains[i]);
}

void average (const float* __restrict a, const float* __restrict b, float* __restrict destination, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        destination[i] = (a[i] + b[i]) * 0.5f;
}

float finitePeak (const float* samples, int count) noexcept
{
    // Magnitudes compared as bit patterns, which order non-negative floats as their values do and
    // put infinities and NaNs at 0x7f800000 and above; eight running maxima keep it vectorisable.
    constexpr std::int32_t magnitudeMask = 0x7fffffff, infinityBits = 0x7f800000;
    constexpr int lanes = 8;
    std::int32_t peaks[lanes] {};
    int i = 0;

    const auto finiteMagnitudeBits = [&] (int index)
    {
        std::int32_t bits;
        std::memcpy (&bits, samples + index, sizeof bits);
        bits &= magnitudeMask;
        return bits < infinityBits ? bits : 0;
    };

    for (; i + lanes <= count; i += lanes)
        for (int lane = 0; lane < lanes; ++lane)
            peaks[lane] = std::max (peaks[lane], finiteMagnitudeBits (i + lane));

    for (; i < count; ++i)
        peaks[0] = std::max (peaks[0], finiteMagnitudeBits (i));

    const std::int32_t peakBits = *std::max_element (peaks, peaks + lanes);
    float peak;
    std::memcpy (&peak, &peakBits, sizeof peak);
    return peak;
}

} // namespace zela::blocks
