/*
 * Builds a whole PNG in memory and writes it in one go. The pixels become raw rows, the rows one
 * zlib stream, and the stream the single IDAT chunk between IHDR and IEND. Compression failure
 * throws before the file is opened.
 */
#include "PngFile.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace standin
{
namespace
{
void appendBigEndian (std::string& out, std::uint32_t value)
{
    // Highest byte first: 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back (static_cast<char> ((value >> shift) & 0xFFu));
}

// length, type, data, and the CRC of type and data.
void appendChunk (std::string& out, const char* type, const std::string& data)
{
    appendBigEndian (out, static_cast<std::uint32_t> (data.size()));
    // Taken after the length is written, so that the CRC starts at the type.
    const auto start = out.size();
    out.append (type, 4);
    out += data;
    const auto crc = crc32 (0L, reinterpret_cast<const Bytef*> (out.data() + start), static_cast<uInt> (out.size() - start));
    appendBigEndian (out, static_cast<std::uint32_t> (crc));
}

// Each row: filter type 0, then R, G, B, A bytes.
std::string rawRows (int width, int height, const std::vector<std::uint32_t>& pixels)
{
    std::string raw;

    for (int y = 0; y < height; ++y)
    {
        raw.push_back ('\0');

        for (int x = 0; x < width; ++x)
        {
            // The vector must hold at least width * height pixels, with no padding between rows.
            const auto argb = pixels[static_cast<size_t> (y * width + x)];
            // Shifts in the order red, green, blue, alpha: 0x80FF2010 becomes FF 20 10 80.
            for (const int shift : { 16, 8, 0, 24 })
                raw.push_back (static_cast<char> ((argb >> shift) & 0xFFu));
        }
    }

    return raw;
}

std::string compressed (const std::string& raw)
{
    // The worst-case size, enough for any input of this length; compress() replaces it with the
    // size really used, and the string is cut to that.
    auto size = compressBound (static_cast<uLong> (raw.size()));
    std::string out (size, '\0');

    if (compress (reinterpret_cast<Bytef*> (out.data()), &size, reinterpret_cast<const Bytef*> (raw.data()),
                  static_cast<uLong> (raw.size())) != Z_OK)
        throw std::runtime_error ("PNG compression failed");

    out.resize (size);
    return out;
}
} // namespace

void writePngFile (const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels)
{
    std::string header;
    appendBigEndian (header, static_cast<std::uint32_t> (width));
    appendBigEndian (header, static_cast<std::uint32_t> (height));
    // The explicit length is needed because the text contains zero bytes, where a plain conversion
    // would stop.
    header += std::string ("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace

    std::string file ("\x89PNG\r\n\x1a\n", 8);
    appendChunk (file, "IHDR", header);
    appendChunk (file, "IDAT", compressed (rawRows (width, height, pixels)));
    appendChunk (file, "IEND", {});

    std::ofstream (path, std::ios::binary) << file;
}
} // namespace standin
