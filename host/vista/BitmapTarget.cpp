/*
 * Checks a REAPER bitmap once and then copies a finished image into its pixels. The private
 * constructor makes check the way to obtain a target, so copyFrom can rely on the geometry without
 * testing it again. The pixel pointer is borrowed, so a target must not be used after its bitmap
 * is gone.
 */
#include "BitmapTarget.h"

#include "ReaperRecords.h"

#include <cstring>

namespace gratis
{
namespace
{
bool isPanelSide (int pixels)
{
    return pixels > 0 && pixels <= maxPanelSide;
}
} // namespace

BitmapTarget::BitmapTarget (std::uint32_t* pixelsIn, int widthIn, int heightIn, int rowSpanIn, bool flippedIn,
                            long long advisoryScaleIn)
    : pixels (pixelsIn), width (widthIn), height (heightIn), rowSpan (rowSpanIn), flipped (flippedIn),
      advisoryScale (advisoryScaleIn)
{
}

REAPER_OBJECT_CALLS std::optional<BitmapTarget> BitmapTarget::check (reaper::IBitmap* bitmap)
{
    if (bitmap == nullptr)
        return std::nullopt;

    const auto w = bitmap->width();
    const auto h = bitmap->height();

    if (! isPanelSide (w) || ! isPanelSide (h))
        return std::nullopt;

    auto* bits = bitmap->pixels();
    const auto span = bitmap->rowSpan();

    // The span counts 32-bit pixels, not bytes, and may exceed the width.
    if (bits == nullptr || span < w || span > maxPanelSide)
        return std::nullopt;

    const auto scale = static_cast<long long> (bitmap->extended (reaper::drawingScaleQuery, nullptr));
    return BitmapTarget (bits, w, h, span, bitmap->isFlipped(), scale);
}

void BitmapTarget::copyFrom (const juce::Image& image) const
{
    // Checked in debug builds only; the caller must supply the matching size and format.
    jassert (image.getWidth() == width && image.getHeight() == height && image.getFormat() == juce::Image::ARGB);

    // JUCE keeps ARGB pixels as 32-bit words with blue in the lowest byte, exactly as REAPER does.
    const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);
    const auto rowBytes = static_cast<size_t> (width) * sizeof (std::uint32_t);

    for (int r = 0; r < height; ++r)
    {
        const auto destinationRow = flipped ? height - 1 - r : r;
        // Only width pixels are written, leaving any padding untouched. With height 100 and span
        // 128, image row 0 of a flipped bitmap starts at pixel 99 * 128 = 12672.
        std::memcpy (pixels + static_cast<std::ptrdiff_t> (destinationRow) * rowSpan, source.getLinePointer (r), rowBytes);
    }
}
} // namespace gratis
