/*
 * Converts between one float vector per channel and the interleaved bytes of a RIFF/WAVE file.
 * Writing emits a fixed 44-byte header and then the samples frame by frame. Reading loads the
 * whole file, walks its chunks from byte 12, remembers the format chunk and returns at the first
 * data chunk. The format chunk therefore has to come before the data. Header integers pass through
 * a pair of helpers that spell out little-endian order.
 */
#include "FloatWav.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zela::hosts
{
    namespace
    {
        constexpr std::uint16_t formatFloat = 3, formatExtensible = 0xfffe;

        void put (std::ostream& out, std::uint32_t value, int bytes)
        {
            for (int i = 0; i < bytes; ++i)
                out.put (static_cast<char> ((value >> (8 * i)) & 0xff));
        }

        // Reads `bytes` bytes (at most 4) as a little-endian number: 80 bb 00 00 gives 0xbb80,
        // which is 48000. The bounds check turns a header cut short into an exception instead of a
        // read past the vector.
        std::uint32_t get (const std::vector<char>& data, std::size_t at, int bytes)
        {
            if (at + static_cast<std::size_t> (bytes) > data.size())
                throw std::runtime_error ("truncated WAV file");

            std::uint32_t value = 0;
            // Without the step through unsigned char, a byte such as 0x80 could be sign-extended
            // and set all the higher bits.
            for (int i = 0; i < bytes; ++i)
                value |= static_cast<std::uint32_t> (static_cast<unsigned char> (data[at + static_cast<std::size_t> (i)])) << (8 * i);
            return value;
        }

        // The zero defaults matter: a data chunk met before any format chunk is refused by
        // deinterleave.
        struct Format
        {
            std::uint16_t tag = 0, channels = 0, bits = 0;
        };

        // `at` is the first byte of the chunk's body. The rates and the frame size at offsets 4 to
        // 13 are skipped, so callers never learn the file's sample rate.
        Format readFormat (const std::vector<char>& data, std::size_t at)
        {
            Format format { static_cast<std::uint16_t> (get (data, at, 2)),
                            static_cast<std::uint16_t> (get (data, at + 2, 2)),
                            static_cast<std::uint16_t> (get (data, at + 14, 2)) };
            if (format.tag == formatExtensible)
                format.tag = static_cast<std::uint16_t> (get (data, at + 24, 2));   // the sub-format GUID starts with the tag
            return format;
        }

        Channels deinterleave (const std::vector<char>& data, std::size_t at, std::size_t bytes, const Format& format)
        {
            if (format.tag != formatFloat || format.bits != 32 || format.channels == 0)
                throw std::runtime_error ("not a 32-bit float WAV file");

            // The division drops an incomplete last frame: 20 bytes of stereo give 20 / 8 = 2
            // frames.
            const auto frames = bytes / (4u * format.channels);
            Channels channels (format.channels, std::vector<float> (frames));
            for (std::size_t frame = 0; frame < frames; ++frame)
                for (std::size_t channel = 0; channel < format.channels; ++channel)
                {
                    const auto bits = get (data, at + 4 * (frame * format.channels + channel), 4);
                    // Copies the bit pattern; an assignment would convert the integer's numeric
                    // value to float.
                    std::memcpy (&channels[channel][frame], &bits, 4);
                }
            return channels;
        }
    }

    void writeFloatWav (const std::string& path, const Channels& channels, int sampleRate)
    {
        const auto numChannels = static_cast<std::uint32_t> (channels.size());
        const auto frames = static_cast<std::uint32_t> (channels.empty() ? 0 : channels.front().size());
        const auto dataBytes = frames * numChannels * 4;
        // Checked before the file is opened, so a mismatch leaves an existing file untouched. The
        // write loop relies on it, as it indexes every channel up to the first one's length.
        for (const auto& channel : channels)
            if (channel.size() != frames)
                throw std::runtime_error ("channels of different lengths for " + path);

        std::ofstream out (path, std::ios::binary);
        out.write ("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data chunk's header make 36.
        put (out, 36 + dataBytes, 4);
        out.write ("WAVEfmt ", 8);
        put (out, 16, 4);
        put (out, formatFloat, 2);
        put (out, numChannels, 2);
        put (out, static_cast<std::uint32_t> (sampleRate), 4);
        // Bytes per second, then bytes per frame: 48000 Hz stereo gives 384000 and 8.
        put (out, static_cast<std::uint32_t> (sampleRate) * numChannels * 4, 4);
        put (out, numChannels * 4, 2);
        put (out, 32, 2);
        out.write ("data", 4);
        put (out, dataBytes, 4);
        for (std::uint32_t frame = 0; frame < frames; ++frame)
            for (const auto& channel : channels)
                out.write (reinterpret_cast<const char*> (&channel[frame]), 4);

        // Stream errors stay set, so a failed open or an earlier failed write still shows here.
        if (! out)
            throw std::runtime_error ("cannot write " + path);
    }

    Channels readFloatWav (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        if (! in)
            throw std::runtime_error ("cannot open " + path);

        const std::vector<char> data { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
        if (data.size() < 12 || std::memcmp (data.data(), "RIFF", 4) != 0 || std::memcmp (data.data() + 8, "WAVE", 4) != 0)
            throw std::runtime_error (path + " is not a WAV file");

        Format format;
        for (std::size_t at = 12; at + 8 <= data.size();)
        {
            const std::string id (data.data() + at, 4);
            const auto size = get (data, at + 4, 4);
            // A data size larger than the rest of the file is cut to the bytes that are there.
            if (id == "fmt ")
                format = readFormat (data, at + 8);
            else if (id == "data")
                return deinterleave (data, at + 8, std::min<std::size_t> (size, data.size() - at - 8), format);
            // Chunks are padded to an even length that their size field does not count: a size of
            // 5 advances by 8 + 5 + 1 = 14.
            at += 8 + size + (size & 1);
        }
        throw std::runtime_error (path + " has no audio");
    }
}
