#pragma once

// Small WAV and AIFF files built byte by byte, with the chunks location recordings carry, and
// their samples read back as plain numbers: what the exact-copy tests compare.

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

/** The sample formats a fixture can hold. */
struct PcmFormat
{
    int bits;
    bool isFloat;
};

/** Mono or stereo noise as numbers in the format's own scale (integers, or floats), with the
    most negative and the largest value among them. */
inline std::vector<double> noiseValues (const PcmFormat& format, int count, int seed)
{
    juce::Random random (seed);
    const double full = format.isFloat ? 1.0 : std::ldexp (1.0, format.bits - 1);
    std::vector<double> values;

    for (int i = 0; i < count; ++i)
        values.push_back (format.isFloat ? (double) (float) (0.9 * (2.0 * random.nextDouble() - 1.0))
                                         : std::floor (0.9 * full * (2.0 * random.nextDouble() - 1.0)));

    values[10] = -full;                       // negated, it saturates
    values[11] = format.isFloat ? 1.0 : full - 1.0;
    return values;
}

inline void appendSample (juce::MemoryOutputStream& out, const PcmFormat& format, double value, bool bigEndian, bool offsetBinary)
{
    std::uint64_t bits = 0;

    if (format.isFloat && format.bits == 32)
    {
        const float f = (float) value;
        std::uint32_t word;
        std::memcpy (&word, &f, 4);
        bits = word;
    }
    else if (format.isFloat)
        std::memcpy (&bits, &value, 8);
    else
        bits = (std::uint64_t) ((std::int64_t) value + (offsetBinary ? 128 : 0));

    const int bytes = format.bits / 8;

    for (int i = 0; i < bytes; ++i)
        out.writeByte ((char) (bits >> (8 * (bigEndian ? bytes - 1 - i : i))));
}

inline double readSample (const std::uint8_t* p, const PcmFormat& format, bool bigEndian, bool offsetBinary)
{
    const int bytes = format.bits / 8;
    std::uint64_t bits = 0;

    for (int i = 0; i < bytes; ++i)
        bits |= (std::uint64_t) p[bigEndian ? bytes - 1 - i : i] << (8 * i);

    if (format.isFloat && format.bits == 32)
    {
        float f;
        const auto word = (std::uint32_t) bits;
        std::memcpy (&f, &word, 4);
        return f;
    }

    if (format.isFloat)
    {
        double d;
        std::memcpy (&d, &bits, 8);
        return d;
    }

    if (offsetBinary)
        return (double) bits - 128.0;

    const auto sign = (std::uint64_t) 1 << (8 * bytes - 1);
    return (double) ((std::int64_t) (bits ^ sign) - (std::int64_t) sign);
}

inline void chunk (juce::MemoryOutputStream& out, const char* id, const juce::MemoryBlock& body, bool bigEndian = false)
{
    out.write (id, 4);
    bigEndian ? out.writeIntBigEndian ((int) body.getSize()) : out.writeInt ((int) body.getSize());
    out << body;

    if (body.getSize() % 2 != 0)
        out.writeByte (0);
}

inline juce::MemoryBlock text (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); }

/** How a fixture's WAV `fmt ` chunk is written. */
enum class WavFormatChunk
{
    extensible,   ///< WAVE_FORMAT_EXTENSIBLE, 40 bytes, channel mask 3 or 4
    shortest      ///< the format tag (1 or 3) in 16 bytes, without cbSize, as some writers leave a float one
};

/**
    A 48 kHz WAV with bext, iXML, cue and LIST chunks before the samples and a LIST chunk after
    them. `values` are interleaved.
*/
inline juce::MemoryBlock wavWithChunks (const PcmFormat& format, int channels, const std::vector<double>& values,
                                        WavFormatChunk kind = WavFormatChunk::extensible)
{
    juce::MemoryOutputStream fmt, data, out, body;
    const int blockAlign = channels * format.bits / 8;
    const short tag = format.isFloat ? 3 : 1;
    fmt.writeShort (kind == WavFormatChunk::extensible ? (short) 0xfffe : tag);
    fmt.writeShort ((short) channels);
    fmt.writeInt (48000);
    fmt.writeInt (48000 * blockAlign);
    fmt.writeShort ((short) blockAlign);
    fmt.writeShort ((short) format.bits);

    if (kind == WavFormatChunk::extensible)
    {
        fmt.writeShort (22);
        fmt.writeShort ((short) format.bits);
        fmt.writeInt (channels == 2 ? 3 : 4);
        fmt.writeShort (tag);
        fmt.write ("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    }

    for (const double v : values)
        appendSample (data, format, v, false, format.bits == 8);

    body.write ("WAVE", 4);
    chunk (body, "fmt ", fmt.getMemoryBlock());
    chunk (body, "bext", text ("ZELA test take, odd length"));
    chunk (body, "iXML", text ("<BWFXML><SCENE>12A</SCENE><TAKE>3</TAKE></BWFXML>"));
    chunk (body, "cue ", juce::MemoryBlock (28, true));
    chunk (body, "LIST", text ("INFOICMT\x06\0\0\0hello\0"));
    chunk (body, "data", data.getMemoryBlock());
    chunk (body, "LIST", text ("INFOISFT\x04\0\0\0tag\0"));
    out.write ("RIFF", 4);
    out.writeInt ((int) body.getDataSize());
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

/** A 48 kHz AIFF (integers) or AIFF-C (floats, "fl32"/"fl64") with a NAME chunk before the samples and an ANNO chunk after. */
inline juce::MemoryBlock aiffWithChunks (const PcmFormat& format, int channels, const std::vector<double>& values)
{
    juce::MemoryOutputStream comm, ssnd, body, out;
    comm.writeShortBigEndian ((short) channels);
    comm.writeIntBigEndian ((int) values.size() / channels);
    comm.writeShortBigEndian ((short) format.bits);
    comm.write ("\x40\x0e\xbb\x80\0\0\0\0\0\0", 10);   // 48000 as an 80-bit float

    if (format.isFloat)
        comm.write (format.bits == 32 ? "fl32\0\0" : "fl64\0\0", 6);   // type and an empty name

    ssnd.writeIntBigEndian (0);
    ssnd.writeIntBigEndian (0);

    for (const double v : values)
        appendSample (ssnd, format, v, true, false);

    body.write (format.isFloat ? "AIFC" : "AIFF", 4);
    chunk (body, "COMM", comm.getMemoryBlock(), true);
    chunk (body, "NAME", text ("kick in"), true);
    chunk (body, "SSND", ssnd.getMemoryBlock(), true);
    chunk (body, "ANNO", text ("take 3"), true);
    out.write ("FORM", 4);
    out.writeIntBigEndian ((int) body.getDataSize());
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

/** One chunk of a fixture: its id and where its body lies. */
struct ChunkSpan
{
    std::string id;
    size_t body, size;
};

/** The chunks of a WAV or AIFF fixture, in their order. */
inline std::vector<ChunkSpan> chunksOf (const juce::MemoryBlock& file)
{
    const auto* bytes = static_cast<const std::uint8_t*> (file.getData());
    const bool aiff = std::memcmp (bytes, "FORM", 4) == 0;
    std::vector<ChunkSpan> chunks;

    for (size_t at = 12; at + 8 <= file.getSize();)
    {
        const auto size = aiff ? (size_t) juce::ByteOrder::bigEndianInt (bytes + at + 4) : (size_t) juce::ByteOrder::littleEndianInt (bytes + at + 4);
        chunks.push_back ({ std::string (reinterpret_cast<const char*> (bytes + at), 4), at + 8, size });
        at += 8 + size + (size & 1);
    }

    return chunks;
}

/** Where the samples of a fixture lie: its data or SSND chunk's payload. */
inline std::pair<size_t, size_t> payloadOf (const juce::MemoryBlock& file)
{
    for (const auto& span : chunksOf (file))
    {
        if (span.id == "data")
            return { span.body, span.size };

        if (span.id == "SSND")
            return { span.body + 8, span.size - 8 };
    }

    return { 0, 0 };
}

/** A RIFF WAV fixture made an RF64 one: the RIFF and data sizes left to a ds64 chunk, as the WAV of long recordings carries them. */
inline juce::MemoryBlock rf64From (const juce::MemoryBlock& wav)
{
    const auto* bytes = static_cast<const std::uint8_t*> (wav.getData());
    const auto [offset, size] = payloadOf (wav);
    const int blockAlign = (int) juce::ByteOrder::littleEndianShort (bytes + chunksOf (wav)[0].body + 12);
    juce::MemoryOutputStream ds64, out;
    ds64.writeInt64 ((juce::int64) wav.getSize() + 36 - 8);
    ds64.writeInt64 ((juce::int64) size);
    ds64.writeInt64 ((juce::int64) size / blockAlign);
    ds64.writeInt (0);   // no table

    out.write ("RF64\xff\xff\xff\xffWAVE", 12);
    chunk (out, "ds64", ds64.getMemoryBlock());
    out.write (bytes + 12, offset - 4 - 12);   // the chunks up to the data chunk's size
    out.writeInt (-1);
    out.write (bytes + offset, wav.getSize() - offset);
    return out.getMemoryBlock();
}
