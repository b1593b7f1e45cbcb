/*
 * Exercises the tips switch and the About box with its way into the theme menu. The switch is a
 * stored setting shared by the windows of the process, so its effect is checked in the clicked
 * window, in the settings file and in a second window after a tick. Boxes and menus are modal and
 * finish through the message loop, so the tests pump messages before looking at the outcome, and
 * tear-down closes whatever is still open.
 */
#include "WindowTest.h"

#include "MessagePump.h"
#include "PointerDriver.h"

namespace
{
juce::AlertWindow* openAlertWindow()
{
    // Null both when nothing is modal and when the component in front is something else, such as a
    // menu.
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

juce::Button* buttonCaptioned (juce::Component& parent, const juce::String& caption)
{
    // Looks at direct children only, which is where an AlertWindow keeps its buttons; null if no
    // caption matches.
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == caption)
            return button;

    return nullptr;
}

// Closes whatever menus and boxes a test left open, through the message loop as a user would.
void closeEverything()
{
    // Menus go first: one lying over a box would make openAlertWindow() return null and end the
    // loop below too early.
    juce::PopupMenu::dismissAllActiveMenus();

    // Ends because exitModalState() takes the box off the modal stack at once; its callback runs
    // later, during the pumping.
    while (auto* box = openAlertWindow())
        box->exitModalState (0);

    zela::test::pumpMessages (50);
}
} // namespace

class TipsAndAboutTest : public WindowTest
{
protected:
    void TearDown() override
    {
        closeEverything();
        WindowTest::TearDown();
    }

    // Made afresh for each call, from the editor that is open at that moment.
    PointerDriver pointer() { return { *editor, window().body() }; }

    // The pointers belong to the open window and are of no use once the editor is reset.
    std::vector<juce::Component*> controlsWithTips()
    {
        auto w = window();
        return { &w.samplesField(), &w.msField(), &w.cmField(), &w.phaseButton(), &w.phaseFrequencyField(),
                 &w.alignButton(), &w.bandBox(), &w.languageButton(), &w.aboutZone(), &w.tipsButton() };
    }
};

TEST_F (TipsAndAboutTest, tipsOffSilencesEveryTipButTheSwitchOwn)
{
    openWindow().toFront (true); // tips show only for the application in front
    auto& tips = window().tipsWindow();

    for (auto* control : controlsWithTips())
        EXPECT_EQ (tips.getTipFor (*control), dynamic_cast<juce::TooltipClient*> (control)->getTooltip())
            << control->getComponentID();

    pointer().click (window().tipsButton().getBounds().getCentre().toFloat());
    ASSERT_FALSE (settings.tipsEnabled());

    for (auto* control : controlsWithTips())
    {
        // The switch keeps its own tip while the others fall silent, so it is left out here and
        // checked after the loop.
        if (control != &window().tipsButton())
        {
            EXPECT_EQ (tips.getTipFor (*control), "");
        }
    }

    EXPECT_EQ (tips.getTipFor (window().tipsButton()), "Turns the tips on or off");
}

TEST_F (TipsAndAboutTest, theTipsSwitchIsStoredAndEveryWindowFollowsWithinATick)
{
    openWindow();
    zela::test::ProcessorHarness otherInstance;
    std::unique_ptr<ZelaEditor> otherWindow (dynamic_cast<ZelaEditor*> (otherInstance.processor->createEditor()));
    ZelaEditorInspector other { *otherWindow };
    ASSERT_TRUE (window().tipsButton().getToggleState());
    EXPECT_TRUE (window().tipsButton().getProperties()["dot"]);

    pointer().click (window().tipsButton().getBounds().getCentre().toFloat());

    EXPECT_FALSE (window().tipsButton().getToggleState());
    EXPECT_EQ (settings.openFile()->getIntValue ("tips", -1), 0);
    // The second window learns of the change only by polling; calling its timer function stands
    // for one tick.
    otherWindow->timerCallback();
    EXPECT_FALSE (other.tipsButton().getToggleState());

    pointer().click (window().tipsButton().getBounds().getCentre().toFloat());
    EXPECT_TRUE (window().tipsButton().getToggleState());
    EXPECT_TRUE (settings.tipsEnabled());
}

TEST_F (TipsAndAboutTest, theAboutBoxOpensOnlyOnAReleaseInsideTheZone)
{
    openWindow();
    const auto zone = window().aboutZone().getBounds().toFloat();

    auto driver = pointer();
    // The press lands inside the zone but the release 40 pixels beyond its right edge, so it must
    // not count as a click.
    driver.press (zone.getCentre());
    driver.dragTo (zone.getCentre().withX (zone.getRight() + 40.0f));
    driver.release();
    EXPECT_EQ (openAlertWindow(), nullptr);

    pointer().click (zone.getCentre());
    auto* box = openAlertWindow();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "ZELA 1.2.1");
    EXPECT_NE (buttonCaptioned (*box, "Close"), nullptr);
    auto* themes = buttonCaptioned (*box, "Themes");
    ASSERT_NE (themes, nullptr);

    // The click is delivered by the pumping below, which also lets the box close and the menu
    // open.
    themes->triggerClick();
    zela::test::pumpMessages (50);
    EXPECT_EQ (openAlertWindow(), nullptr);
    // Returns true only if a menu was open, so this line is the check and also closes the menu.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the theme menu opened";
}

TEST_F (TipsAndAboutTest, themesChosenAfterTheWindowClosedDoesNothing)
{
    openWindow();
    pointer().click (window().aboutZone().getBounds().getCentre().toFloat());
    auto* box = openAlertWindow();
    ASSERT_NE (box, nullptr);

    // The box is a window of its own and outlives the editor, so its result can arrive when there
    // is no editor left to act on.
    editor.reset();
    box->exitModalState (1); // "Themes"
    // Runs the box's callback, which has to notice that the editor is gone.
    zela::test::pumpMessages (50);

    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (TipsAndAboutTest, aThemeChosenFromTheMenuRepaintsTheWindow)
{
    auto& pluginWindow = openWindow();
    // Fetched before the change, so the new colour must reach this same object, not a replacement.
    auto& lookAndFeel = pluginWindow.getLookAndFeel();
    auto palette = turquesaPalette;
    palette.placa = juce::Colour (0xff402020u);

    replaceCurrentPalette (palette); // as the menu does before it calls the hook
    // Replacing the palette changes only the shared colours; this call carries them into the
    // window's look-and-feel.
    pluginWindow.refreshTheme();

    EXPECT_EQ (lookAndFeel.findColour (juce::TextButton::buttonColourId), palette.placa);
}
