#include "CopiedHeader.h"

namespace zela::align
{
namespace
{
    constexpr int ieeeFloatTag = 3;
    constexpr int riffSizeField = 4;

    /** Replaces a header's 32-bit size field by itself plus `change`. */
    void adjustSizeField (juce::MemoryBlock& header, juce::int64 offset, juce::int64 change, bool bigEndian)
    {
        auto* bytes = static_cast<juce::uint8*> (header.getData()) + offset;
        const auto old = bigEndian ? juce::ByteOrder::bigEndianInt (bytes) : juce::ByteOrder::littleEndianInt (bytes);
        const auto adjusted = (juce::uint32) juce::jlimit<juce::int64> (0, 0xffffffff, (juce::int64) old + change);

        storeSize (bytes, adjusted, bigEndian);
    }

    bool lacksCbSize (const PcmLayout& layout) noexcept
    {
        return ! layout.bigEndianFields && layout.formatTag == ieeeFloatTag && layout.formatBytes == 16;
    }

    /** Appends a cbSize of 0 to the fmt chunk's 16 bytes and grows the chunk's and the RIFF's sizes by it. */
    void addCbSize (juce::MemoryBlock& header, const PcmLayout& layout)
    {
        constexpr juce::uint8 noExtraBytes[2] = { 0, 0 };
        header.insert (noExtraBytes, sizeof (noExtraBytes), (size_t) (layout.formatSizeField + 4 + layout.formatBytes));
        adjustSizeField (header, layout.formatSizeField, sizeof (noExtraBytes), false);
        adjustSizeField (header, riffSizeField, sizeof (noExtraBytes), false);
    }
} // namespace

void storeSize (juce::uint8* bytes, juce::uint32 size, bool bigEndian) noexcept
{
    for (int i = 0; i < 4; ++i)
        bytes[bigEndian ? 3 - i : i] = (juce::uint8) (size >> (8 * i));
}

std::optional<juce::MemoryBlock> copiedHeader (juce::InputStream& input, const PcmLayout& layout)
{
    juce::MemoryBlock header;

    if (! input.setPosition (0) || input.readIntoMemoryBlock (header, layout.payloadOffset) != (size_t) layout.payloadOffset)
        return std::nullopt;

    // Corrected at the input's own offsets, before anything is inserted.
    if (! layout.statesWhatItHolds())
    {
        adjustSizeField (header, layout.payloadSizeField, layout.payloadBytes() - layout.statedPayloadBytes, layout.bigEndianFields);

        if (layout.frameCountField >= 0)
            adjustSizeField (header, layout.frameCountField, layout.frames - layout.statedFrames, true);
    }

    if (lacksCbSize (layout))
        addCbSize (header, layout);

    return header;
}

} // namespace zela::align
