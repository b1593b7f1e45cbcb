#pragma once

// Helpers for the engine's block loops: eight consecutive frames in one generic vector, and the
// attribute that also builds a function for AVX2 + FMA, picked when the library is loaded.

#include <cstdint>
#include <cstring>

// GCC on amd64 clones the marked functions for AVX2 + FMA; the loader picks the clone on CPUs
// that have them. Not in sanitizer builds, whose runtimes start after such load-time choices.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) \
    && ! defined(__SANITIZE_THREAD__) && ! defined(__SANITIZE_ADDRESS__)
 #define ZELA_WIDER_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
 #define ZELA_WIDER_CLONES
#endif

#if defined(__GNUC__)
 #define ZELA_VECTOR_FRAMES 1

namespace zela::blocks
{
    /** Eight frames in one generic vector: the compiler maps it onto whatever vector registers
        the target has (two SSE registers on plain amd64, one AVX register in the wider clone). */
    typedef float Frames __attribute__ ((vector_size (32)));
    typedef std::int32_t FrameBits __attribute__ ((vector_size (32)));
    constexpr int framesPerVector = (int) (sizeof (Frames) / sizeof (float));

    inline void load (Frames& v, const float* p) noexcept   { std::memcpy (&v, p, sizeof v); }
    inline void store (float* p, const Frames& v) noexcept  { std::memcpy (p, &v, sizeof v); }

    /** Sets NaN and infinite frames (all exponent bits set) to 0. */
    inline void zeroNonFinite (Frames& v) noexcept
    {
        constexpr std::int32_t exponentBits = 0x7f800000;
        FrameBits bits;
        std::memcpy (&bits, &v, sizeof bits);
        bits &= (bits & exponentBits) != exponentBits;
        std::memcpy (&v, &bits, sizeof v);
    }
}
#else
 #define ZELA_VECTOR_FRAMES 0
#endif
