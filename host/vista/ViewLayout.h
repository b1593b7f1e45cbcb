#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace gratis
{
/** The panel shapes: a low strip, a wide panel and a tall one. */
enum class PanelMode : int { strip = 0, wide = 1, tall = 2 };

/** Where everything of a panel view goes, in logical units; a rectangle is empty when its part
    is not placed. */
struct ViewLayout
{
    PanelMode mode = PanelMode::strip;
    juce::Rectangle<float> valueBox, caption, infoLine1, infoLine2;
    std::array<juce::Rectangle<float>, 3> buttons;
    bool compact = false;
    bool large = false;     // a square value area of side 44 or more
    float zoom = 1.0f;      // above 1 when a small arrangement was magnified to fill the panel
};
} // namespace gratis
