#include "PcmLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zela::align
{
namespace
{
    bool idIs (const char* id, const char* expected) { return std::memcmp (id, expected, 4) == 0; }

    /** Fills the payload's amount once the format and the payload's place are known. */
    std::optional<PcmLayout> completed (PcmLayout layout, bool formatSeen)
    {
        const auto& e = layout.encoding;
        const bool supported = e.isFloat ? (e.bytes == 4 || e.bytes == 8) : (e.bytes >= 1 && e.bytes <= 4);

        if (! formatSeen || ! supported || layout.channels < 1 || layout.payloadSizeField == 0
            || layout.statedPayloadBytes < 0 || layout.payloadOffset > layout.fileSize)
            return std::nullopt;

        const auto present = std::max<juce::int64> (0, std::min (layout.statedPayloadBytes, layout.fileSize - layout.payloadOffset));
        layout.frames = present / layout.bytesPerFrame();

        if (layout.frameCountField >= 0)
            layout.frames = std::min (layout.frames, layout.statedFrames);

        return layout;
    }

    std::optional<PcmLayout> readWav (juce::InputStream& in, PcmLayout layout)
    {
        bool formatSeen = false;

        while (in.getPosition() + 8 <= layout.fileSize)
        {
            char id[4];
            in.read (id, 4);
            const auto size = (juce::int64) (juce::uint32) in.readInt();
            const auto start = in.getPosition();

            if (idIs (id, "fmt ") && size >= 16)
            {
                const int tag = (juce::uint16) in.readShort();
                layout.formatSizeField = start - 4;
                layout.formatBytes = size;
                layout.formatTag = tag;
                layout.channels = (juce::uint16) in.readShort();
                layout.sampleRate = (juce::uint32) in.readInt();
                in.skipNextBytes (4);   // bytes per second
                const int blockAlign = (juce::uint16) in.readShort();
                const int bits = (juce::uint16) in.readShort();
                int subFormat = tag;

                if (tag == 0xfffe && size >= 40)
                {
                    in.skipNextBytes (8);   // cbSize, valid bits, channel mask
                    subFormat = (juce::uint16) in.readShort();
                }

                layout.encoding = { bits / 8, subFormat == 3, false, bits == 8 };
                formatSeen = (subFormat == 1 || subFormat == 3) && bits % 8 == 0 && blockAlign == layout.channels * (bits / 8);
            }
            else if (idIs (id, "data"))
            {
                layout.payloadSizeField = start - 4;
                layout.payloadOffset = start;
                layout.statedPayloadBytes = size;
                return completed (layout, formatSeen);
            }

            in.setPosition (start + size + (size & 1));
        }

        return std::nullopt;
    }

    /** AIFF's 80-bit extended float: a sign and 15-bit exponent, then a 64-bit mantissa. */
    double readExtended (juce::InputStream& in)
    {
        const int signAndExponent = (juce::uint16) in.readShortBigEndian();
        const auto mantissa = (juce::uint64) in.readInt64BigEndian();
        const double magnitude = std::ldexp ((double) mantissa, (signAndExponent & 0x7fff) - 16383 - 63);
        return (signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
    }

    std::optional<SampleEncoding> aiffCompression (const char* type, int bits)
    {
        if (idIs (type, "NONE") || idIs (type, "twos")) return SampleEncoding { bits / 8, false, true, false };
        if (idIs (type, "sowt"))                        return SampleEncoding { bits / 8, false, false, false };
        if (idIs (type, "fl32") || idIs (type, "FL32")) return SampleEncoding { 4, true, true, false };
        if (idIs (type, "fl64") || idIs (type, "FL64")) return SampleEncoding { 8, true, true, false };
        return std::nullopt;
    }

    std::optional<PcmLayout> readAiff (juce::InputStream& in, PcmLayout layout, bool compressedKind)
    {
        bool formatSeen = false;
        layout.bigEndianFields = true;

        while (in.getPosition() + 8 <= layout.fileSize)
        {
            char id[4];
            in.read (id, 4);
            const auto size = (juce::int64) (juce::uint32) in.readIntBigEndian();
            const auto start = in.getPosition();

            if (idIs (id, "COMM") && size >= 18)
            {
                layout.channels = (juce::uint16) in.readShortBigEndian();
                layout.frameCountField = in.getPosition();
                layout.statedFrames = (juce::uint32) in.readIntBigEndian();
                const int bits = (juce::uint16) in.readShortBigEndian();
                char type[4] = { 'N', 'O', 'N', 'E' };
                layout.sampleRate = readExtended (in);

                if (compressedKind && size >= 22)
                    in.read (type, 4);

                const auto encoding = aiffCompression (type, bits);
                formatSeen = encoding.has_value() && bits % 8 == 0 && bits > 0;

                if (encoding)
                    layout.encoding = *encoding;
            }
            else if (idIs (id, "SSND") && size >= 8)
            {
                const auto offset = (juce::int64) (juce::uint32) in.readIntBigEndian();
                layout.payloadSizeField = start - 4;
                layout.payloadOffset = start + 8 + offset;
                layout.statedPayloadBytes = size - 8 - offset;

                // COMM may follow SSND: keep looking for it when it has not been seen.
                if (formatSeen)
                    return completed (layout, true);
            }

            in.setPosition (start + size + (size & 1));
        }

        return completed (layout, formatSeen);
    }
}

bool PcmLayout::statesWhatItHolds() const noexcept
{
    return statedPayloadBytes == payloadBytes() && (frameCountField < 0 || statedFrames == frames);
}

std::optional<PcmLayout> readPcmLayout (juce::InputStream& in)
{
    PcmLayout layout;
    layout.fileSize = in.getTotalLength();
    char header[12];

    if (! in.setPosition (0) || in.read (header, 12) != 12)
        return std::nullopt;

    if (idIs (header, "RIFF") && idIs (header + 8, "WAVE"))
        return readWav (in, layout);

    if (idIs (header, "FORM") && (idIs (header + 8, "AIFF") || idIs (header + 8, "AIFC")))
        return readAiff (in, layout, idIs (header + 8, "AIFC"));

    return std::nullopt;
}

} // namespace zela::align
