#pragma once

#include "PcmLayout.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace zela::align
{

/**
    What a rewritten WAV or AIFF file starts with: the input's bytes up to its first sample, with
    two repairs and nothing else changed.

    - A header that states more frames than the file holds states the frames there are.
    - A WAV `fmt ` chunk of IEEE float samples in 16 bytes, without the cbSize field that a
      non-PCM format has, is given one of 0 (18 bytes, the RIFF size grown to match), so that
      other readers take the copy without a warning. No `fact` chunk is added.

    Nothing when the input cannot be read that far.
*/
std::optional<juce::MemoryBlock> copiedHeader (juce::InputStream& input, const PcmLayout& layout);

/** Stores a 32-bit size field, little-endian (RIFF) or big-endian (AIFF). */
void storeSize (juce::uint8* bytes, juce::uint32 size, bool bigEndian) noexcept;

} // namespace zela::align
