#pragma once

#include "PcmLayout.h"

#include <cstdint>

namespace zela::align
{

/** One stored sample as a float: integers scaled by 2^(bits-1), as JUCE's readers scale them. */
float decodeSample (const std::uint8_t* stored, const SampleEncoding& encoding) noexcept;

/** Stores a float: integers rounded to the nearest step and held within their range. */
void encodeSample (float value, std::uint8_t* stored, const SampleEncoding& encoding) noexcept;

/** Stores count frames of the channels, from `start`, interleaved: encodeSample() for each. */
void encodeFrames (const float* const* channels, int numChannels, int start, int count, std::uint8_t* stored,
                   const SampleEncoding& encoding) noexcept;

/** Negates a stored sample in place: integers on their own values, the most negative one
    becoming the most positive; floats by their sign. */
void negateSample (std::uint8_t* stored, const SampleEncoding& encoding) noexcept;

/** Writes silence: zero, or 128 for offset-binary 8-bit samples. */
void storeSilence (std::uint8_t* stored, const SampleEncoding& encoding) noexcept;

} // namespace zela::align
