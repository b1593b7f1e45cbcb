#include "WindowPlacement.h"

namespace
{
constexpr int sideGap = 8;
constexpr int cornerInset = 10;

// The start of an extent of the given length clamped into [areaStart, areaStart + areaLength).
int clampedStart (int start, int length, int areaStart, int areaLength)
{
    return start < areaStart ? areaStart : juce::jmin (start, areaStart + juce::jmax (areaLength - length, 0));
}

juce::Rectangle<int> clampedInto (juce::Rectangle<int> bounds, juce::Rectangle<int> area)
{
    return { clampedStart (bounds.getX(), bounds.getWidth(), area.getX(), area.getWidth()),
             clampedStart (bounds.getY(), bounds.getHeight(), area.getY(), area.getHeight()),
             juce::jmin (bounds.getWidth(), area.getWidth()), juce::jmin (bounds.getHeight(), area.getHeight()) };
}

// A side has room when the window fits between the side and the edge of the area, at a height
// inside the area.
bool fitsAcross (juce::Rectangle<int> bounds, juce::Rectangle<int> area)
{
    return bounds.getX() >= area.getX() && bounds.getRight() <= area.getRight()
        && bounds.getHeight() <= area.getHeight();
}
} // namespace

juce::Rectangle<int> placementBeside (juce::Rectangle<int> anchor, juce::Rectangle<int> userArea, juce::Point<int> size)
{
    const juce::Rectangle<int> right { anchor.getRight() + sideGap, anchor.getBottom() - size.y, size.x, size.y };
    const auto left = right.withX (anchor.getX() - size.x - sideGap);
    const auto corner = right.withPosition (anchor.getRight() - size.x - cornerInset,
                                            anchor.getBottom() - size.y - cornerInset);

    for (const auto& candidate : { right, left })
        if (fitsAcross (candidate, userArea))
            return clampedInto (candidate, userArea);

    return clampedInto (corner, userArea);
}
