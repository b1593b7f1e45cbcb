/*
 * Tests the desktop window that shows the theme editor: its style, its place beside the host's
 * window, its background and what closing it does. The window only borrows the editor, which the
 * fixture owns through a separate pointer. Closing runs in a chain: the close button calls the
 * window's callback, that cancels the editor, and the editor's onDone deletes window and editor.
 * Timer ticks and the close button are called directly, so no test waits for real time or input.
 */
#include "ThemeEditorTest.h"

#include "ImageChecks.h"
#include "VentanaTema.h"
#include "WindowPlacement.h"

namespace
{
const juce::Colour ocre (0xffc08a30u);

juce::Image snapshotOf (juce::Component& window)
{
    // At scale 1 the image has one pixel per unit, so the positions read from it below are
    // component coordinates.
    return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
}
} // namespace

/** The theme window around an editor, beside a stand-in for the plug-in window: a plain window
    whose child is the anchor, as a host's window holds the plug-in's. Closing the theme window
    cancels; the end of editing deletes the window, then the editor. */
class ThemeWindowTest : public ThemeEditorTest
{
protected:
    void SetUp() override
    {
        ThemeEditorTest::SetUp();
        hostWindow.setBounds (100, 200, 560, 340);
        hostWindow.addAndMakeVisible (anchor);
        // The anchor starts 40 below the top of its parent and fills the rest, so it is not the
        // same box as the window that holds it.
        anchor.setBounds (0, 40, 560, 300);
        hostWindow.addToDesktop (0);
        hostWindow.setVisible (true);
    }

    void TearDown() override
    {
        // The window refers to the editor, so it has to go before the base fixture tears down.
        window.reset();
        ThemeEditorTest::TearDown();
    }

    fam::VentanaTema& openWindow()
    {
        openEditor();
        // This runs inside calls made by the window and the editor that it deletes. The window
        // goes first because it still shows the editor. Resetting the editor must stay last: the
        // lambda is stored in the editor, and its captured pointer may go with it.
        editor->onDone = [this] {
            ++dones;
            window.reset();
            editor.reset();
        };
        window = std::make_unique<fam::VentanaTema> (*editor, anchor, [this] { editor->cancel(); });
        return *window;
    }

    juce::Component hostWindow, anchor;
    std::unique_ptr<fam::VentanaTema> window;
};

TEST_F (ThemeWindowTest, showsTheEditorAsAFixedAlwaysOnTopWindowWithACloseButton)
{
    openEditor();
    // A scale left over from use elsewhere must not survive: the window is expected to reset the
    // transform and show the editor at 440 by 300.
    editor->setTransform (juce::AffineTransform::scale (2.0f));
    auto* content = editor.get();

    window = std::make_unique<fam::VentanaTema> (*content, anchor, [] {});

    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_FALSE (window->isResizable());
    EXPECT_EQ (window->getName(), "Orvalcanto");
    EXPECT_EQ (window->getContentComponent(), content);
    EXPECT_TRUE (content->getTransform().isIdentity());
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 440, 300));
    EXPECT_EQ (window->getLocalBounds(), juce::Rectangle<int> (440, 300));

    const auto style = window->getPeer()->getStyleFlags();
    EXPECT_NE (style & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ (style & (juce::ComponentPeer::windowHasMinimiseButton | juce::ComponentPeer::windowHasMaximiseButton), 0);

    // Deleting the window must only detach the content. The editor still owns it, which is why the
    // pointer can be used on the next line.
    window.reset();
    EXPECT_EQ (content->getParentComponent(), nullptr) << "the window leaves its content alive";
}

TEST_F (ThemeWindowTest, sitsBesideThePlugInWindowThatHoldsTheAnchor)
{
    auto& theme = openWindow();

    // Right of the whole host window, 8 pixels apart, bottoms aligned.
    EXPECT_EQ (theme.getScreenBounds(), juce::Rectangle<int> (668, 240, 440, 300));

    // Moved near the right edge of whatever screen the test runs on: then it goes to the left.
    const auto screenRight = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getRight();
    // The host is 560 wide, so this leaves 20 pixels on its right, far less than the 448 that the
    // gap and the theme window need.
    const auto hostLeft = screenRight - 580;
    hostWindow.setTopLeftPosition (hostLeft, 200);
    theme.placeBeside (anchor);
    EXPECT_EQ (theme.getScreenBounds(), juce::Rectangle<int> (hostLeft - 8 - 440, 240, 440, 300)) << "no room on the right";
}

TEST_F (ThemeWindowTest, itsBackgroundFollowsThePanelWithinATick)
{
    auto& theme = openWindow();
    EXPECT_EQ (theme.getBackgroundColour(), turquesaPalette.panel);
    EXPECT_TRUE (theme.isTimerRunning());
    EXPECT_EQ (theme.getTimerInterval(), 250);
    saveReviewImage (snapshotOf (theme), juce::File (ZELA_REVIEW_IMAGE_DIR), "theme-window-turquesa", 2);

    editor->setRoleColour (1, ocre);
    editor->setRoleColour (3, ocre.contrasting (0.5f));
    // The edit alone does not repaint the window's background. It is picked up at the next tick,
    // at most 250 ms later.
    EXPECT_EQ (theme.getBackgroundColour(), turquesaPalette.panel);

    theme.timerCallback();

    EXPECT_EQ (theme.getBackgroundColour(), ocre);
    EXPECT_TRUE (theme.isOpaque());
    const auto picture = snapshotOf (theme);
    saveReviewImage (picture, juce::File (ZELA_REVIEW_IMAGE_DIR), "theme-window-live-panel", 2);
    EXPECT_TRUE (near (picture.getPixelAt (0, 0), ocre)) << "the corners outside the rounded panel";
    EXPECT_TRUE (near (picture.getPixelAt (14, 150), ocre));
}

TEST_F (ThemeWindowTest, theCloseButtonCancelsAndEndsTheEdit)
{
    // A saved theme is applied first, so that cancelling has to return to that theme and not to
    // the built-in one.
    ASSERT_TRUE (settings.applyThemeFile (writeTheme ("Noche.octema", juce::Colour (0xff203040u))));
    const auto saved = currentPalette;
    auto& theme = openWindow();
    editor->setRoleColour (0, ocre);
    // Read after the live edit, so the difference below counts only what cancelling does: it
    // publishes the restored palette once.
    const auto generation = paletteGeneration.load();

    theme.closeButtonPressed();

    // The theme reference dangles from here on. Only the fixture's own pointers may be looked at.
    EXPECT_EQ (window, nullptr);
    EXPECT_EQ (editor, nullptr);
    EXPECT_EQ (dones, 1);
    EXPECT_EQ (currentPalette, saved);
    EXPECT_EQ (currentThemeFileName(), "Noche.octema");
    EXPECT_EQ (paletteGeneration.load(), generation + 1);
}
