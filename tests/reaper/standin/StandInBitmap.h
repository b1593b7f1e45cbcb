#pragma once

#include "ReaperSide.h"

#include <string>
#include <vector>

namespace standin
{
/**
    A bitmap as REAPER hands it to a view: width x height pixels, rows rowSpan pixels apart,
    stored top-down or bottom-up, with an optional advisory drawing scale. Every pixel outside
    the picture (row padding and guard areas before and after) holds a marker, so that a write
    outside the rows shows. What the bitmap reports can be made absurd independently of what it
    holds.
*/
class StandInBitmap : public Bitmap
{
public:
    StandInBitmap (int width, int height, int rowSpan, bool flipped = false, int advisoryScale = 0);

    /** The pixel at (x, y) of the picture, row 0 at the top whatever the storage order. */
    std::uint32_t pixel (int x, int y) const;

    /** True while nothing outside the picture has been written. */
    bool outsideUntouched() const;

    /** Sets every picture pixel to value. */
    void fill (std::uint32_t value);

    /** Writes the picture as a PNG file. */
    void writePng (const std::string& path) const;

    void claimSize (int width, int height)  { claimedWidth = width; claimedHeight = height; }
    void claimRowSpan (int span)            { claimedSpan = span; }
    void claimNoPixels()                    { noPixels = true; }

    int width() const noexcept  { return realWidth; }
    int height() const noexcept { return realHeight; }

    std::uint32_t* bits() override;
    int getWidth() override      { return claimedWidth; }
    int getHeight() override     { return claimedHeight; }
    int getRowSpan() override    { return claimedSpan; }
    bool isFlipped() override    { return flipped; }
    bool resize (int, int) override { return false; }
    void* getDeviceContext() override { return nullptr; }
    std::intptr_t extended (int id, void* data) override;

private:
    size_t indexOf (int x, int y) const;

    int realWidth, realHeight, realSpan;
    bool flipped;
    int advisoryScale;
    int claimedWidth, claimedHeight, claimedSpan;
    bool noPixels = false;
    std::vector<std::uint32_t> storage;
};
} // namespace standin
