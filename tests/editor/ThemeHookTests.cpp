// The plug-in window's theme hooks: the theme editor opened from the About box, live colours,
// the end of editing and the theme window's life with the plug-in window.

#include "WindowTest.h"

#include "ComponentSearch.h"
#include "ImageChecks.h"
#include "MessagePump.h"
#include "PointerDriver.h"
#include "ThemeFile.h"

namespace
{
const juce::Colour ocre (0xffc08a30u);
const juce::Colour vino (0xff5a1e2eu);

// Counts them all instead of stopping at the first, so that a second theme window left open is
// noticed.
int openThemeWindows()
{
    int count = 0;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        count += dynamic_cast<fam::VentanaTema*> (desktop.getComponent (i)) != nullptr ? 1 : 0;

    return count;
}

fam::VentanaTema* themeWindow()
{
    return desktopComponentOfType<fam::VentanaTema>();
}

// Needs an open theme window with the editor as its content; neither pointer is checked here.
ui::tema::Editor& themeEditor()
{
    return *dynamic_cast<ui::tema::Editor*> (themeWindow()->getContentComponent());
}

// Asks the component's own look-and-feel, which shows whether that window has taken the new
// colours. currentPalette, shared by the windows of the process, cannot tell them apart.
juce::Colour windowBackgroundOf (juce::Component& component)
{
    return component.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
}

// The part of the screen that the two windows take, with a margin.
juce::Rectangle<int> screenArea (juce::Component& plugInWindow, juce::Component& theme)
{
    return plugInWindow.getScreenBounds().getUnion (theme.getScreenBounds()).expanded (8);
}

// The two windows as they lie on the screen, on a grey desktop.
juce::Image screenPicture (juce::Component& plugInWindow, juce::Component& theme)
{
    const auto area = screenArea (plugInWindow, theme);
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff505458u));

    // The theme window is drawn last and so lies on top. Subtracting the area's corner turns
    // screen positions into positions in the image.
    for (auto* window : { &plugInWindow, &theme })
        g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds()), window->getScreenX() - area.getX(),
                       window->getScreenY() - area.getY());

    return image;
}
} // namespace

class ThemeHookTest : public WindowTest
{
protected:
    // JUCE reports the end of a modal component later, through the message loop. Pumping before
    // the base class tears down lets those callbacks run while the fixture is still complete.
    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        zela::test::pumpMessages (20);
        WindowTest::TearDown();
    }

    /** About box, "Themes", then "New theme from these colours...", as the user goes. */
    void chooseNewTheme()
    {
        PointerDriver (*editor, window().body()).click (window().aboutZone().getBounds().getCentre().toFloat());
        auto* about = frontModalOfType<juce::AlertWindow>();
        ASSERT_NE (about, nullptr);
        // triggerClick() only posts a message, so the menu cannot appear until the loop has run
        // below.
        childButtonCaptioned (*about, "Themes")->triggerClick();
        zela::test::pumpMessages (50);

        // The box has gone by now, so the component in front is the theme menu.
        auto* menu = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (menu, nullptr);
        ASSERT_TRUE (pressAccessible (*menu, "New theme from these colours..."));
        zela::test::pumpMessages (50);
    }
};

TEST_F (ThemeHookTest, theThemeMenuOpensTheEditorInAWindowBesideThePlugInWindow)
{
    openWindow();

    chooseNewTheme();

    // A failed assertion inside chooseNewTheme() leaves only that function, so the count is
    // checked here before themeWindow() is dereferenced.
    ASSERT_EQ (openThemeWindows(), 1);
    auto& theme = *themeWindow();
    EXPECT_EQ (theme.getName(), "ZELA");
    EXPECT_TRUE (theme.isAlwaysOnTop());
    // Eight pixels to the right of the plug-in window, with the bottom edges level.
    EXPECT_EQ (theme.getScreenBounds(),
               juce::Rectangle<int> (editor->getScreenBounds().getRight() + 8, editor->getScreenBounds().getBottom() - 300, 440, 300));
}

TEST_F (ThemeHookTest, theWindowIsNamedAfterThePlugInInsideAHostsWrapperToo)
{
    juce::Component wrapper;
    wrapper.setBounds (40, 60, 560, 340);
    openWindow();
    // The editor has to become a child of the wrapper, as in a host that puts its own bar above
    // it; it can then no longer be a desktop window itself.
    editor->removeFromDesktop();
    wrapper.addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 40);
    wrapper.addToDesktop (0);
    wrapper.setVisible (true);

    editor->openThemeEditor();

    EXPECT_EQ (themeWindow()->getName(), "ZELA");
    // Measured from the wrapper, not the editor: x is 40 + 560 + 8 = 608, and y is the wrapper's
    // bottom, 60 + 340 = 400, less the theme window's height of 300.
    EXPECT_EQ (themeWindow()->getScreenBounds().getTopLeft(), juce::Point<int> (608, 100)) << "beside the wrapper";
    // The wrapper is a local and would be destroyed before the fixture's editor, so the editor
    // goes first, while its parent still exists.
    editor.reset();
}

TEST_F (ThemeHookTest, openingTwiceReplacesTheEditorAndItsWindow)
{
    openWindow();
    editor->openThemeEditor();
    // Role 3 is the palette's acento, the entry checked at the end.
    themeEditor().setRoleColour (3, ocre);

    editor->openThemeEditor();

    EXPECT_EQ (openThemeWindows(), 1);
    EXPECT_EQ (themeEditor().getParentComponent(), themeWindow());
    // Cancelling the first editor would have brought the built-in accent back.
    EXPECT_EQ (currentPalette.acento, ocre) << "replaced, not cancelled";
}

TEST_F (ThemeHookTest, aLiveColourRefreshesOnlyTheWindowThatOpenedTheEditor)
{
    openWindow();
    // A second plug-in instance in the same process: it shares the current palette and its
    // generation, but its window keeps its own look-and-feel.
    zela::test::ProcessorHarness otherInstance;
    std::unique_ptr<ZelaEditor> otherWindow (dynamic_cast<ZelaEditor*> (otherInstance.processor->createEditor()));
    editor->openThemeEditor();

    themeEditor().setRoleColour (0, vino);

    EXPECT_EQ (windowBackgroundOf (*editor), vino);
    // Runs the other window's poll by hand instead of waiting for its timer. Live edits leave the
    // generation alone, so it has no reason to reload.
    otherWindow->timerCallback();
    EXPECT_EQ (windowBackgroundOf (*otherWindow), turquesaPalette.fondo) << "no new generation yet";

    childButtonCaptioned (themeEditor(), "SAVE")->triggerClick();
    zela::test::pumpMessages (50);

    EXPECT_EQ (openThemeWindows(), 0);
    EXPECT_EQ (currentThemeFileName(), "My theme.octema");
    // Saving has made the colours official, so the same tick now picks them up.
    otherWindow->timerCallback();
    EXPECT_EQ (windowBackgroundOf (*otherWindow), vino);
}

TEST_F (ThemeHookTest, closingTheThemeWindowRestoresTheSavedTheme)
{
    openWindow();
    editor->openThemeEditor();
    themeEditor().setRoleColour (0, vino);
    // Read after the live edit, so the step of one found below belongs to the closing alone.
    const auto generation = paletteGeneration.load();

    // Closing counts as cancelling: the saved theme returns and the generation moves on, which
    // lets other windows follow as well.
    themeWindow()->closeButtonPressed();

    EXPECT_EQ (openThemeWindows(), 0);
    EXPECT_EQ (currentPalette, turquesaPalette);
    EXPECT_EQ (paletteGeneration.load(), generation + 1);
    EXPECT_EQ (windowBackgroundOf (*editor), turquesaPalette.fondo);
}

TEST_F (ThemeHookTest, closingThePlugInWindowClosesTheThemeWindowWithoutSaving)
{
    openWindow();
    editor->openThemeEditor();
    themeEditor().setRoleColour (0, vino);
    const auto generation = paletteGeneration.load();

    // Unlike closing the theme window itself, this neither restores the palette nor moves the
    // generation on.
    editor.reset();

    EXPECT_EQ (openThemeWindows(), 0);
    EXPECT_EQ (currentPalette.fondo, vino) << "the live colours stay until the saved theme is restored";
    EXPECT_EQ (paletteGeneration.load(), generation);
    EXPECT_FALSE (folders.themes().exists());
    EXPECT_EQ (settings.openFile()->getValue ("temaPropio"), "");

    // Opening a window loads the saved theme again; none was saved, so the built-in palette
    // returns.
    openWindow();
    EXPECT_EQ (currentPalette, turquesaPalette);
}

TEST_F (ThemeHookTest, picturesOfTheThemeWindowBesideThePlugInWindow)
{
    openWindow();
    editor->openThemeEditor();
    auto& theme = *themeWindow();
    const auto folder = juce::File (ZELA_REVIEW_IMAGE_DIR);
    saveReviewImage (screenPicture (*editor, theme), folder, "theme-beside-window", 1);

    themeEditor().setRoleColour (1, vino);
    themeEditor().setRoleColour (3, ocre);
    // Taken before the theme window's tick: the plug-in window is already recoloured, while the
    // theme window's own background waits for its timer.
    const auto before = screenPicture (*editor, theme);
    theme.timerCallback();
    const auto after = screenPicture (*editor, theme);
    saveReviewImage (after, folder, "theme-beside-window-live", 1);

    // A point 300 pixels across and 4 down in the plug-in window, moved into picture coordinates.
    // With both windows 300 high and level, the margin of 8 puts it at (308, 12).
    const auto header = editor->getScreenPosition() - screenArea (*editor, theme).getPosition() + juce::Point<int> (300, 4);
    EXPECT_TRUE (near (before.getPixelAt (header.x, header.y), vino)) << "the plug-in window at once";
    EXPECT_TRUE (near (after.getPixelAt (header.x, header.y), vino));
    EXPECT_EQ (theme.getBackgroundColour(), vino) << "the theme window's edges after a tick";
}
