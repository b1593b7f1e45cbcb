#pragma once

namespace gratis
{
/** What a panel view shows, as its subclass describes it; the layout places it. */
struct ViewSpec
{
    bool squareValue = false;           // a square value area (side chosen by the layout) instead of a wide box
    bool valueBoxIsButton = false;      // without a drag parameter, a click in the value box is button -1
    int buttonCount = 0;                // used clamped to 0..3
    bool secondLine = false;            // a second information line is wanted
    float minButtonWidth = 0.0f;        // 0 or less: no minimum
    float maxValueWidth = 0.0f;         // strip and wide panels; 0 or less: 64 (strip) or 76 (wide)
    float valueWidthFraction = 0.5f;    // share of the width the value box may take in strip and wide panels
};
} // namespace gratis
