#pragma once

#include "ReaperInterfaces.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace gratis
{
/** A REAPER bitmap that is safe to paint: it has pixels, each side is 1 to maxPanelSide pixels
    and its rows are at least as long as its width (and no longer than maxPanelSide). It also
    carries the bitmap's advisory drawing scale. */
class BitmapTarget
{
public:
    /** The bitmap's geometry, or nothing when the bitmap is missing or fails a check. */
    static std::optional<BitmapTarget> check (reaper::IBitmap* bitmap);

    int getWidth() const noexcept  { return width; }
    int getHeight() const noexcept { return height; }

    /** REAPER's advisory drawing scale for the bitmap, 24.8 fixed point; 0 when it has none. */
    long long getAdvisoryScale() const noexcept { return advisoryScale; }

    /** Copies an image of exactly the bitmap's size into it row by row: image row r goes to
        bitmap row r, or to row height - 1 - r when the bitmap is stored bottom-up. */
    void copyFrom (const juce::Image& image) const;

private:
    BitmapTarget (std::uint32_t* pixels, int width, int height, int rowSpan, bool flipped, long long advisoryScale);

    std::uint32_t* pixels;
    int width, height, rowSpan;
    bool flipped;
    long long advisoryScale;
};
} // namespace gratis
