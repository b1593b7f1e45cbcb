#pragma once

#include "ViewLayout.h"
#include "ViewSpec.h"

#include <functional>

namespace gratis
{
/** Places a panel view's value box, caption, information lines and buttons for any panel size:
    a strip under 40 units high, a wide panel, or a tall one. Wide panels beyond 240 x 64 and
    tall ones beyond 110 wide keep the arrangement of that size, magnified. */
class PanelLayout
{
public:
    /** The width of button i's label at a text height of 9 units. */
    using NominalWidth = std::function<float (int buttonIndex)>;

    PanelLayout (const ViewSpec& description, NominalWidth nominalWidth);

    /** The layout of a panel with these bounds, in logical units. */
    ViewLayout compute (juce::Rectangle<float> bounds) const;

private:
    using Rect = juce::Rectangle<float>;

    ViewLayout layOut (PanelMode mode, Rect area) const;
    void layOutTall (ViewLayout&, Rect area) const;
    void layOutBeside (ViewLayout&, Rect area) const;
    void layOutStripRight (ViewLayout&, Rect right) const;
    void layOutWideRight (ViewLayout&, Rect right) const;
    void layOutButtonRow (ViewLayout&, Rect row, bool secondLineFlag) const;
    float slotWidth (int count, Rect row) const;
    bool labelsFit (int count, float slot) const;

    ViewSpec description;
    NominalWidth nominalWidth;
    int buttonCount;
};
} // namespace gratis
