/*
 * Checks the window's geometry: where the listed controls lie in a fixed 560 by 300 body, which
 * remembered sizes a new window accepts, and which limits the host is given. Control rectangles
 * are compared in body coordinates, so they stay the same at both tested widths while the body's
 * transform does the scaling. Remembered sizes pass through the processor: a test stores one there
 * before opening a window, or resizes a window and reads the result back from it.
 */
#include "WindowTest.h"

namespace
{
struct Placement
{
    const char* name;
    // Holds a lambda without captures, so the control is looked up when the test runs, in the
    // window that is open then.
    juce::Component& (*control) (const ZelaEditorInspector&);
    juce::Rectangle<int> bounds;
};

// One word gives both the name for failure messages and the accessor call, so the two cannot drift
// apart.
#define ZELA_CONTROL(member) #member, [] (const ZelaEditorInspector& w) -> juce::Component& { return w.member(); }

const Placement placements[] {
    { ZELA_CONTROL (tipsButton), { 520, 9, 28, 26 } },
    { ZELA_CONTROL (languageButton), { 482, 9, 34, 26 } },
    { ZELA_CONTROL (aboutZone), { 0, 0, 106, 44 } },
    { ZELA_CONTROL (samplesField), { 16, 74, 180, 32 } },
    { ZELA_CONTROL (msField), { 16, 112, 180, 32 } },
    { ZELA_CONTROL (cmField), { 16, 150, 180, 32 } },
    { ZELA_CONTROL (polarityButton), { 16, 196, 180, 30 } },
    { ZELA_CONTROL (phaseButton), { 16, 228, 88, 20 } },
    { ZELA_CONTROL (phaseFrequencyField), { 108, 228, 88, 20 } },
    { ZELA_CONTROL (alignButton), { 212, 52, 176, 46 } },
    { ZELA_CONTROL (bandBox), { 212, 132, 176, 26 } },
    { ZELA_CONTROL (undoButton), { 318, 226, 70, 22 } },
    { ZELA_CONTROL (trackButton), { 76, 265, 70, 26 } },
    { ZELA_CONTROL (sumButton), { 150, 265, 70, 26 } },
    { ZELA_CONTROL (originalButton), { 354, 265, 90, 26 } },
    { ZELA_CONTROL (correctedButton), { 448, 265, 100, 26 } },
};

#undef ZELA_CONTROL
} // namespace

class LayoutTest : public WindowTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (LayoutTest, everyControlKeepsItsLogicalRectangleAndTheBodyScalesUniformly)
{
    const auto width = GetParam();
    auto& pluginWindow = openWindow();
    // The height follows the width at the body's ratio: 840 gives 840 * 300 / 560 = 450, a scale
    // of 1.5.
    pluginWindow.setSize (width, juce::roundToInt (width * 300.0 / 560.0));
    const auto scale = (float) width / 560.0f;

    EXPECT_EQ (window().body().getBounds(), juce::Rectangle<int> (0, 0, 560, 300));
    EXPECT_TRUE (window().body().getTransform() == juce::AffineTransform::scale (scale));

    for (const auto& placement : placements)
    {
        auto& control = placement.control (window());
        EXPECT_EQ (control.getBounds(), placement.bounds) << placement.name;
        // Goes through the body's transform into window coordinates. At width 840 the tips
        // button's { 520, 9, 28, 26 } must land on { 780, 13.5, 42, 39 }; whole-number rectangles
        // would lose that half pixel.
        EXPECT_EQ (pluginWindow.getLocalArea (&control, control.getLocalBounds().toFloat()),
                   placement.bounds.toFloat() * scale) << placement.name;
    }
}

INSTANTIATE_TEST_SUITE_P (Widths, LayoutTest, ::testing::Values (560, 840));

struct StoredSizeCase
{
    int width, height;
    int openedWidth, openedHeight;
};

void PrintTo (const StoredSizeCase& c, std::ostream* os)
{
    *os << "stored " << c.width << " x " << c.height;
}

class StoredSizeTest : public WindowTest, public ::testing::WithParamInterface<StoredSizeCase>
{
};

TEST_P (StoredSizeTest, theWindowOpensAtTheRememberedWidthWhenItIsWithinTheLimits)
{
    const auto& c = GetParam();
    // Has to come before openWindow(), which takes its starting size from the processor.
    processor().setEditorSize (c.width, c.height);

    const auto& pluginWindow = openWindow();

    EXPECT_EQ (pluginWindow.getWidth(), c.openedWidth);
    EXPECT_EQ (pluginWindow.getHeight(), c.openedHeight);
    // The size in use is written back too, so a stored 1000 x 1 turns into 1000 x 536 (1000 * 300
    // / 560 = 535.7) and a refused one into 560 x 300.
    EXPECT_EQ (processor().getEditorSize(), std::make_pair (c.openedWidth, c.openedHeight));
}

INSTANTIATE_TEST_SUITE_P (Sizes, StoredSizeTest, ::testing::Values (
    StoredSizeCase { 0, 0, 560, 300 },        // nothing remembered
    StoredSizeCase { 1000, 536, 1000, 536 },
    StoredSizeCase { 1000, 1, 1000, 536 },    // the height follows the width
    StoredSizeCase { 1000, 0, 560, 300 },
    StoredSizeCase { 448, 240, 448, 240 },
    StoredSizeCase { 1120, 600, 1120, 600 },
    StoredSizeCase { 2000, 1071, 560, 300 },  // outside the limits
    StoredSizeCase { 447, 239, 560, 300 },
    StoredSizeCase { -600, -321, 560, 300 }));

TEST_F (WindowTest, resizingRemembersTheSizeForTheNextWindowButNotAbsurdSizes)
{
    auto& pluginWindow = openWindow();

    pluginWindow.setSize (840, 450);
    EXPECT_EQ (processor().getEditorSize(), std::make_pair (840, 450));

    // setSize() does not pass through the constrainer, so the window really gets this size. It has
    // the right ratio but lies far above the 1120 maximum, and must not replace the 840 x 450 kept
    // before.
    pluginWindow.setSize (30000, 16071);
    EXPECT_EQ (processor().getEditorSize(), std::make_pair (840, 450));

    const auto& reopened = openWindow();
    EXPECT_EQ (reopened.getWidth(), 840);
    EXPECT_EQ (reopened.getHeight(), 450);
}

TEST_F (WindowTest, theHostCanResizeWithinTheLimitsAtTheFixedRatio)
{
    auto& pluginWindow = openWindow();
    auto* constrainer = pluginWindow.getConstrainer();

    ASSERT_NE (constrainer, nullptr);
    EXPECT_TRUE (pluginWindow.isResizable());
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 560.0 / 300.0);
    // The limits are 0.8 and 2 times 560 x 300, so both ends keep the fixed ratio.
    EXPECT_EQ (constrainer->getMinimumWidth(), 448);
    EXPECT_EQ (constrainer->getMinimumHeight(), 240);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1120);
    EXPECT_EQ (constrainer->getMaximumHeight(), 600);
}
