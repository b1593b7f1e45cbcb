/*
 * Pins down two placement rules with tables of boxes worked out by hand: where a window goes
 * beside an anchor inside a display's user area, and where a panel sits inside an editor. The
 * functions under test take plain rectangles and points, so nothing here opens a window or asks
 * for the real screen. A failing row is named by its text or by its editor size and shift.
 */
#include "ThemePanel.h"
#include "WindowPlacement.h"

#include <gtest/gtest.h>

using Box = juce::Rectangle<int>;
using Size = juce::Point<int>;

namespace
{
const Box screen { 0, 0, 1920, 1040 };
const Size themeWindow { 440, 300 };
} // namespace

TEST (WindowPlacement, rightThenLeftThenOverTheCornerAlwaysInsideTheUserArea)
{
    struct Case
    {
        const char* what;
        Box anchor, userArea;
        Size size;
        Box expected;
    };

    // The gap beside the anchor is 8: an anchor ending at 1472 puts the window at 1480, and 1480 +
    // 440 is just 1920. One pixel further it would end at 1921, so it goes left, to 913 - 8 - 440
    // = 465. With no room on either side it lies 10 in from the anchor's bottom right corner: 1600
    // - 440 - 10 = 1150 and 800 - 300 - 10 = 490.
    const Case cases[] {
        { "right, bottoms aligned", { 100, 100, 560, 400 }, screen, themeWindow, { 668, 200, 440, 300 } },
        { "right, touching the edge", { 912, 100, 560, 300 }, screen, themeWindow, { 1480, 100, 440, 300 } },
        { "left, one pixel short on the right", { 913, 100, 560, 300 }, screen, themeWindow, { 465, 100, 440, 300 } },
        { "left, touching the edge", { 448, 600, 1100, 300 }, screen, themeWindow, { 0, 600, 440, 300 } },
        { "over the corner", { 300, 100, 1300, 700 }, screen, themeWindow, { 1150, 490, 440, 300 } },
        { "over the corner, clamped left", { -600, 100, 2900, 300 }, screen, themeWindow, { 1480, 90, 440, 300 } },
        { "over the corner, clamped up", { -100, 800, 1900, 400 }, screen, themeWindow, { 1350, 740, 440, 300 } },
        { "beside a short window at the top", { 100, 0, 448, 240 }, screen, themeWindow, { 556, 0, 440, 300 } },
        { "beside a window reaching below", { 100, 900, 560, 300 }, screen, themeWindow, { 668, 740, 440, 300 } },
        { "on a second display", { 2000, 100, 560, 300 }, { 1920, 0, 1280, 1000 }, themeWindow, { 2568, 100, 440, 300 } },
        { "larger than the user area", { 0, 0, 300, 150 }, { 0, 0, 800, 200 }, themeWindow, { 0, 0, 440, 200 } },
        { "no display: the anchor's own bounds", { 50, 50, 200, 100 }, { 50, 50, 200, 100 }, themeWindow, { 50, 50, 200, 100 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (placementBeside (c.anchor, c.userArea, c.size), c.expected) << c.what;
}

TEST (ThemePanel, sitsTenInFromTheCornerMovesWithTheShiftAndStaysInside)
{
    struct Case
    {
        Size editor, shift;
        Box expected;
    };

    // In a 1000 by 700 editor the panel rests at 1000 - 440 - 10 = 550 and 700 - 300 - 10 = 390.
    // The shift is added to that and the sum is clamped, so 100 to the right stops at 560. An
    // editor smaller than the panel shrinks it, down to an empty box.
    const Case cases[] {
        { { 440, 300 }, { 0, 0 }, { 0, 0, 440, 300 } },
        { { 440, 300 }, { -50, 80 }, { 0, 0, 440, 300 } },
        { { 1000, 700 }, { 0, 0 }, { 550, 390, 440, 300 } },
        { { 1000, 700 }, { -100, -50 }, { 450, 340, 440, 300 } },
        { { 1000, 700 }, { 100, 100 }, { 560, 400, 440, 300 } },
        { { 1000, 700 }, { -2000, -2000 }, { 0, 0, 440, 300 } },
        { { 300, 200 }, { 0, 0 }, { 0, 0, 300, 200 } },
        { { 0, 0 }, { 5, 5 }, { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (themePanelBounds (c.editor, c.shift), c.expected) << c.editor.toString() << " by " << c.shift.toString();
}

TEST (ThemePanel, theEffectiveShiftLeavesOutWhatTheEdgesSwallow)
{
    EXPECT_EQ (effectivePanelShift ({ 1000, 700 }, { -100, -50 }), Size (-100, -50));
    // From the resting place 550, 390 the panel can move 550 left and only 10 down before it meets
    // an edge.
    EXPECT_EQ (effectivePanelShift ({ 1000, 700 }, { -2000, 2000 }), Size (-550, 10));
    // The resting place would be -10, -10 here and the clamp moves it to 0, 0, so even a zero
    // shift comes back as 10, 10.
    EXPECT_EQ (effectivePanelShift ({ 440, 300 }, { 0, 0 }), Size (10, 10));
}
