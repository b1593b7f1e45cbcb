/*
 * Checks where a panel layout puts its value box, text lines and buttons for a given size. A table
 * of sizes with expected rectangles runs twice through ZELA's own view: once with a fixed label
 * width, which makes the rectangles exact, and once with the measured label, where the mode and
 * magnification are compared. The last two tests build a plain view description instead, to reach
 * rules ZELA's view does not show: sharing the button row and the square value box.
 */
#include "NamedCase.h"
#include "PanelLayout.h"
#include "ZelaEmbed.h"
#include "ZelaProcessor.h"

#include <gtest/gtest.h>

namespace
{
using gratis::PanelMode;
using Rect = juce::Rectangle<float>;

// The polarity label measured at 26 units: under ZELA's 30-unit minimum button width, so the
// rectangles below do not depend on the machine's fonts.
constexpr float polarityLabelWidth = 26.0f;

// An expected rectangle left as {} means the part is not shown in that panel.
struct LayoutCase : NamedCase
{
    float width, height;
    PanelMode mode;
    float zoom;
    bool compact;
    Rect valueBox, caption, infoLine1, infoLine2, button;
};

// The sizes sit on both sides of the mode changes: 60 x 40 is still wide and 59 x 40 is tall. In
// wide200x100 the second info line shares the button's row: the button ends at 111 + 30 = 141, and
// after a gap of 3 the text runs from 144 to 195.
const LayoutCase layoutCases[] {
    { { "strip200x30" }, 200, 30, PanelMode::strip, 1, true,
      { 4, 4, 100, 22 }, {}, { 110, 3, 53, 12 }, { 110, 15, 53, 12 }, { 166, 5, 30, 20 } },
    { { "wide200x100" }, 200, 100, PanelMode::wide, 1, false,
      { 5, 35, 100, 30 }, { 111, 22, 84, 12 }, { 111, 34, 84, 20 }, { 144, 57.5f, 51, 20 }, { 111, 57.5f, 30, 20 } },
    { { "tall100x120" }, 100, 120, PanelMode::tall, 1, true,
      { 5, 40, 90, 20 }, { 5, 27, 90, 11 }, { 5, 63, 90, 13 }, {}, { 15, 79, 70, 14 } },
    { { "wide60x40" }, 60, 40, PanelMode::wide, 1, false,
      { 5, 5, 14, 30 }, {}, { 25, 4, 30, 16 }, {}, { 25, 20, 30, 16 } },
    { { "tall59x40" }, 59, 40, PanelMode::tall, 1, true,
      { 5, 18, 49, 12 }, { 5, 5, 49, 11 }, { 5, 33, 49, 2 }, {}, { 5, 28, 49, 14 } },
    // No room for the button beside the text: the centimetre line over the button, no samples line.
    { { "strip60x39" }, 60, 39, PanelMode::strip, 1, true,
      { 4, 8.5f, 16, 22 }, {}, { 26, 3, 30, 16.5f }, {}, { 26, 19.5f, 30, 16.5f } },
    // The 240 x 64 arrangement, magnified twice about the area's corner (1, 1).
    { { "wide482x130" }, 482, 130, PanelMode::wide, 2, false,
      { 9, 35, 200, 60 }, { 221, 9, 252, 24 }, { 221, 33, 252, 40 }, { 287, 80, 186, 40 }, { 221, 80, 60, 40 } },
    { { "tall222x400" }, 222, 400, PanelMode::tall, 2, false,
      { 9, 136, 204, 52 }, { 9, 104, 204, 28 }, { 9, 194, 204, 32 }, { 9, 226, 204, 28 }, { 41, 260, 140, 36 } },
    { { "strip1000x30" }, 1000, 30, PanelMode::strip, 1, true,
      { 4, 4, 100, 22 }, {}, { 110, 3, 853, 12 }, { 110, 15, 853, 12 }, { 966, 5, 30, 20 } },
};

::testing::AssertionResult sameRect (const Rect& actual, const Rect& expected)
{
    // Halves and magnified values come out of float arithmetic, so a hundredth of a unit is
    // allowed.
    const auto close = [] (float a, float b) { return std::abs (a - b) < 0.01f; };

    // Two empty rectangles count as equal wherever they lie, so {} in the table matches a hidden
    // part at any position.
    if ((actual.isEmpty() && expected.isEmpty())
        || (close (actual.getX(), expected.getX()) && close (actual.getY(), expected.getY())
            && close (actual.getWidth(), expected.getWidth()) && close (actual.getHeight(), expected.getHeight())))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}

class PanelLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    // The processor must be declared before the reference into it, because members are initialised
    // in this order. The cast throws if the extensions object is not a ZelaEmbed.
    ZelaProcessor processor;
    ZelaEmbed& view = dynamic_cast<ZelaEmbed&> (*processor.getVST3ClientExtensions());
};

TEST_P (PanelLayoutTest, PlacesZelasPanel)
{
    const auto& c = GetParam();
    const gratis::PanelLayout layout (view.describeView(), [] (int) { return polarityLabelWidth; });
    const auto l = layout.compute ({ c.width, c.height });

    EXPECT_EQ (l.mode, c.mode);
    EXPECT_FLOAT_EQ (l.zoom, c.zoom);
    EXPECT_EQ (l.compact, c.compact);
    EXPECT_TRUE (sameRect (l.valueBox, c.valueBox)) << "value box";
    EXPECT_TRUE (sameRect (l.caption, c.caption)) << "caption";
    EXPECT_TRUE (sameRect (l.infoLine1, c.infoLine1)) << "info line 1";
    EXPECT_TRUE (sameRect (l.infoLine2, c.infoLine2)) << "info line 2";
    EXPECT_TRUE (sameRect (l.buttons[0], c.button)) << "button";
    // ZELA's view has one button, so the other two places must stay empty.
    EXPECT_TRUE (l.buttons[1].isEmpty() && l.buttons[2].isEmpty());
}

// With the label measured in the real font, the shape and the magnification stay the same.
TEST_P (PanelLayoutTest, MeasuredLabelKeepsModeAndZoom)
{
    const auto& c = GetParam();
    const auto l = view.computeLayout ({ c.width, c.height });

    EXPECT_EQ (l.mode, c.mode);
    EXPECT_FLOAT_EQ (l.zoom, c.zoom);
}

INSTANTIATE_TEST_SUITE_P (Panels, PanelLayoutTest, ::testing::ValuesIn (layoutCases), byName);

// A generic view: three buttons without a minimum width share the row while their labels fit.
TEST (PanelLayoutButtons, RowHoldsAsManyButtonsAsTheirLabelsFit)
{
    gratis::ViewSpec description;
    description.buttonCount = 3;
    description.secondLine = true;

    // Gives every button the same label width, so only that width decides how many fit.
    const auto row = [&] (float labelWidth) {
        return gratis::PanelLayout (description, [labelWidth] (int) { return labelWidth; }).compute ({ 200, 100 });
    };

    // Wide 200 x 100 with the default 76-unit value box: the row is 108 wide.
    const auto narrow = row (30);
    // Three buttons with two gaps of 3 get (108 - 6) / 3 = 34 each, enough for 30. The third
    // starts at 87 + 2 * 37 = 161.
    EXPECT_TRUE (sameRect (narrow.buttons[2], { 161, 57.5f, 34, 20 }));

    const auto wide = row (50);
    // At 34 a label of 50 would not fit, so the third button goes and two share (108 - 3) / 2 =
    // 52.5 each.
    EXPECT_TRUE (sameRect (wide.buttons[0], { 87, 57.5f, 52.5f, 20 }));
    EXPECT_TRUE (sameRect (wide.buttons[1], { 142.5f, 57.5f, 52.5f, 20 }));
    EXPECT_TRUE (wide.buttons[2].isEmpty());
}

TEST (PanelLayoutButtons, SquareValueIsLargeFrom44)
{
    gratis::ViewSpec description;
    description.squareValue = true;
    const gratis::PanelLayout layout (description, [] (int) { return 0.0f; });

    const auto tall = layout.compute ({ 100, 200 });
    EXPECT_FLOAT_EQ (tall.valueBox.getWidth(), tall.valueBox.getHeight());
    EXPECT_TRUE (tall.large);

    // A square in a panel 30 high cannot be taller than the panel, so it stays below the large
    // size.
    EXPECT_FALSE (layout.compute ({ 100, 30 }).large);
}
} // namespace
