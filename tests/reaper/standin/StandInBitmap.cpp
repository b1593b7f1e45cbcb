/*
 * Keeps the picture in the middle of a larger buffer prefilled with a marker, so that stray writes
 * can be found afterwards. Reading, filling and PNG output go through indexOf(), which hides the
 * row order and uses the real sizes; a view gets the raw pointer from bits() and the claimed
 * sizes.
 */
#include "StandInBitmap.h"

#include "PngFile.h"

namespace standin
{
namespace
{
constexpr std::uint32_t marker = 0xA5C3E10Fu;
constexpr size_t guard = 4096;
} // namespace

// A 10 x 4 picture with a span of 12 takes 4096 + 48 + 4096 = 8240 elements, all starting as the
// marker. The span must not be smaller than the width.
StandInBitmap::StandInBitmap (int width, int height, int rowSpan, bool flippedIn, int advisoryScaleIn)
    : realWidth (width), realHeight (height), realSpan (rowSpan), flipped (flippedIn), advisoryScale (advisoryScaleIn),
      claimedWidth (width), claimedHeight (height), claimedSpan (rowSpan),
      storage (guard * 2 + static_cast<size_t> (rowSpan) * static_cast<size_t> (height), marker)
{
}

size_t StandInBitmap::indexOf (int x, int y) const
{
    // Bottom-up storage puts the top row last: with height 4, y = 0 maps to row 3.
    const auto row = flipped ? realHeight - 1 - y : y;
    return guard + static_cast<size_t> (row) * static_cast<size_t> (realSpan) + static_cast<size_t> (x);
}

std::uint32_t StandInBitmap::pixel (int x, int y) const
{
    return storage[indexOf (x, y)];
}

bool StandInBitmap::outsideUntouched() const
{
    for (size_t i = 0; i < storage.size(); ++i)
    {
        // Inside means between the guards and within the width of a row: with width 10 and span
        // 12, columns 10 and 11 are padding and must keep the marker.
        const auto inside = i >= guard && i < storage.size() - guard
                         && static_cast<int> ((i - guard) % static_cast<size_t> (realSpan)) < realWidth;

        if (! inside && storage[i] != marker)
            return false;
    }

    return true;
}

void StandInBitmap::fill (std::uint32_t value)
{
    for (int y = 0; y < realHeight; ++y)
        for (int x = 0; x < realWidth; ++x)
            storage[indexOf (x, y)] = value;
}

void StandInBitmap::writePng (const std::string& path) const
{
    std::vector<std::uint32_t> picture;
    picture.reserve (static_cast<size_t> (realWidth) * static_cast<size_t> (realHeight));

    for (int y = 0; y < realHeight; ++y)
        for (int x = 0; x < realWidth; ++x)
            picture.push_back (pixel (x, y));

    writePngFile (path, realWidth, realHeight, picture);
}

std::uint32_t* StandInBitmap::bits()
{
    // The lowest address of the rows in either order, so a flipped bitmap starts with its bottom
    // row.
    return noPixels ? nullptr : storage.data() + guard;
}

std::intptr_t StandInBitmap::extended (int id, void*)
{
    return id == drawingScaleId ? advisoryScale : 0;
}
} // namespace standin
