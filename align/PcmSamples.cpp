#include "PcmSamples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zela::align
{
namespace
{
    std::uint64_t loadBits (const std::uint8_t* stored, const SampleEncoding& e) noexcept
    {
        std::uint64_t bits = 0;

        for (int i = 0; i < e.bytes; ++i)
            bits |= (std::uint64_t) stored[e.bigEndian ? e.bytes - 1 - i : i] << (8 * i);

        return bits;
    }

    void storeBits (std::uint64_t bits, std::uint8_t* stored, const SampleEncoding& e) noexcept
    {
        for (int i = 0; i < e.bytes; ++i)
            stored[e.bigEndian ? e.bytes - 1 - i : i] = (std::uint8_t) (bits >> (8 * i));
    }

    std::int64_t loadInteger (const std::uint8_t* stored, const SampleEncoding& e) noexcept
    {
        const auto bits = loadBits (stored, e);
        const int width = 8 * e.bytes;

        if (e.offsetBinary)
            return (std::int64_t) bits - 128;

        const auto signBit = (std::uint64_t) 1 << (width - 1);
        return (std::int64_t) (bits ^ signBit) - (std::int64_t) signBit;   // sign-extended
    }

    void storeInteger (std::int64_t value, std::uint8_t* stored, const SampleEncoding& e) noexcept
    {
        const auto largest = ((std::int64_t) 1 << (8 * e.bytes - 1)) - 1;
        value = std::max (-largest - 1, std::min (largest, value));
        storeBits ((std::uint64_t) (e.offsetBinary ? value + 128 : value), stored, e);
    }

    double fullScale (const SampleEncoding& e) noexcept
    {
        return std::ldexp (1.0, 8 * e.bytes - 1);
    }

    /** encodeSample() for integers of one size and byte order, with everything known beforehand:
        the loop that writes whole blocks. */
    template <int bytes, bool bigEndian>
    void encodeIntegers (const float* const* channels, int numChannels, int start, int count, std::uint8_t* stored, bool offsetBinary) noexcept
    {
        constexpr double scale = (double) (1LL << (8 * bytes - 1)), largest = scale - 1.0;
        const std::int64_t offset = offsetBinary ? 128 : 0;

        for (int i = 0; i < count; ++i)
            for (int c = 0; c < numChannels; ++c, stored += bytes)
            {
                const double scaled = (double) channels[c][start + i] * scale;
                const double held = std::isfinite (scaled) ? std::max (-scale, std::min (largest, scaled)) : 0.0;
                const auto value = (std::uint64_t) ((std::int64_t) (held + std::copysign (0.5, held)) + offset);   // rounded half away from zero

                for (int b = 0; b < bytes; ++b)
                    stored[bigEndian ? bytes - 1 - b : b] = (std::uint8_t) (value >> (8 * b));
            }
    }
}

float decodeSample (const std::uint8_t* stored, const SampleEncoding& e) noexcept
{
    const auto bits = loadBits (stored, e);

    if (e.isFloat && e.bytes == 4)
    {
        float value;
        const auto word = (std::uint32_t) bits;
        std::memcpy (&value, &word, 4);
        return value;
    }

    if (e.isFloat)
    {
        double value;
        std::memcpy (&value, &bits, 8);
        return (float) value;
    }

    return (float) ((double) loadInteger (stored, e) / fullScale (e));
}

void encodeSample (float value, std::uint8_t* stored, const SampleEncoding& e) noexcept
{
    if (e.isFloat && e.bytes == 4)
    {
        std::uint32_t word;
        std::memcpy (&word, &value, 4);
        storeBits (word, stored, e);
    }
    else if (e.isFloat)
    {
        const double wide = value;
        std::uint64_t bits;
        std::memcpy (&bits, &wide, 8);
        storeBits (bits, stored, e);
    }
    else
    {
        const float* channel[] = { &value };
        encodeFrames (channel, 1, 0, 1, stored, e);
    }
}

void encodeFrames (const float* const* channels, int numChannels, int start, int count, std::uint8_t* stored,
                   const SampleEncoding& encoding) noexcept
{
    if (encoding.isFloat)
    {
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < numChannels; ++c, stored += encoding.bytes)
                encodeSample (channels[c][start + i], stored, encoding);

        return;
    }

    switch (encoding.bytes * (encoding.bigEndian ? -1 : 1))
    {
        case 1: case -1: encodeIntegers<1, false> (channels, numChannels, start, count, stored, encoding.offsetBinary); break;
        case 2:          encodeIntegers<2, false> (channels, numChannels, start, count, stored, false); break;
        case 3:          encodeIntegers<3, false> (channels, numChannels, start, count, stored, false); break;
        case 4:          encodeIntegers<4, false> (channels, numChannels, start, count, stored, false); break;
        case -2:         encodeIntegers<2, true> (channels, numChannels, start, count, stored, false); break;
        case -3:         encodeIntegers<3, true> (channels, numChannels, start, count, stored, false); break;
        case -4:         encodeIntegers<4, true> (channels, numChannels, start, count, stored, false); break;
        default:         break;
    }
}

void negateSample (std::uint8_t* stored, const SampleEncoding& e) noexcept
{
    if (e.isFloat)
    {
        stored[e.bigEndian ? 0 : e.bytes - 1] ^= 0x80;   // the sign bit
        return;
    }

    storeInteger (-loadInteger (stored, e), stored, e);
}

void storeSilence (std::uint8_t* stored, const SampleEncoding& e) noexcept
{
    std::memset (stored, 0, (size_t) e.bytes);

    if (e.offsetBinary)
        stored[0] = 128;
}

} // namespace zela::align
