#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where a window of the given size goes beside another window whose screen bounds are anchor,
    on a screen whose usable area is userArea: to the right of the anchor with the bottoms aligned
    when the window fits there, else to its left, else over the anchor's bottom-right corner, 10
    pixels in. A window beside the anchor that would stick out above or below the usable area is
    moved up or down into it rather than sent over the anchor. The result always lies inside
    userArea, shrunk to it if it is larger. */
juce::Rectangle<int> placementBeside (juce::Rectangle<int> anchor, juce::Rectangle<int> userArea, juce::Point<int> size);
