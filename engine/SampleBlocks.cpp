#include "SampleBlocks.h"
#include "VectorFrames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The loops below are written so that the compiler vectorises them for the baseline instruction
// set (SSE2 on amd64): frames in the vectorised dimension, sums never reordered.

namespace zela::blocks
{

ZELA_WIDER_CLONES
void copyFinite (const float* __restrict source, float* __restrict destination, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        destination[i] = finiteOrZero (source[i]);
}

ZELA_WIDER_CLONES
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

ZELA_WIDER_CLONES
void pushAndReadDelayed (float* __restrict samples, float* history, int delay, float gain, int count) noexcept
{
    const float* delayed = history - delay;

    for (int i = 0; i < count; ++i)
    {
        const float x = samples[i];
        samples[i] = gain * delayed[i];
        history[i] = finiteOrZero (x);
    }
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

   #if ZELA_VECTOR_FRAMES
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

        store (destination, early0 + late0);
        store (destination + framesPerVector, early1 + late1);
    }
   #endif
}

ZELA_WIDER_CLONES
void applyTaps (const float* __restrict source, const float* __restrict taps, float* __restrict destination, int count) noexcept
{
    int i = 0;

   #if ZELA_VECTOR_FRAMES
    for (; i + 2 * framesPerVector <= count; i += 2 * framesPerVector)
        tapSums16 (source + i, taps, destination + i);
   #endif

    for (; i < count; ++i)
        destination[i] = tapSum (source + i, taps);
}

ZELA_WIDER_CLONES
void crossfade (const float* __restrict incoming, const float* __restrict gains, float* __restrict destination, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        destination[i] = incoming[i] * gains[i] + destination[i] * (1.0f - gains[i]);
}

ZELA_WIDER_CLONES
void average (const float* __restrict a, const float* __restrict b, float* __restrict destination, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        destination[i] = (a[i] + b[i]) * 0.5f;
}

ZELA_WIDER_CLONES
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
