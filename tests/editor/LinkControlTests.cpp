// The link control in the align panel: its captions, its menu, and what a reference does to the
// window's own track controls.

#include "WindowTest.h"

#include "EditorLayout.h"
#include "EditorTexts.h"
#include "Fonts.h"
#include "HostRecorder.h"
#include "ImageChecks.h"
#include "MessagePump.h"
#include "PointerDriver.h"

using LinkRole = ZelaProcessor::LinkRole;

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

/** The menu's choosable items, in order, as "text" with a tick mark for the current one. */
std::vector<juce::PopupMenu::Item> choosableItems (const juce::PopupMenu& menu)
{
    std::vector<juce::PopupMenu::Item> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSectionHeader && ! it.getItem().isSeparator)
            items.push_back (it.getItem());

    return items;
}
} // namespace

class LinkControlTest : public WindowTest
{
protected:
    void TearDown() override
    {
        processor().setLink (0, LinkRole::track); // the registry is the process's own
        other.processor->setLink (0, LinkRole::track);
        WindowTest::TearDown();
    }

    /** Links the processor as the menu would and polls, as the window's timer does. */
    void link (int group, LinkRole role)
    {
        processor().setLink (group, role);
        editor->timerCallback();
    }

    float parameterValue (const char* id) { return processor().parameters.getRawParameterValue (id)->load(); }

    zela::test::ProcessorHarness other;
};

// Every state of the control in both languages: its caption fits the button, and the button sits
// in the align panel's free corner, clear of the status line and UNDO.
TEST_F (LinkControlTest, everyCaptionFitsTheButtonInBothLanguages)
{
    struct Case { int group; LinkRole role; bool otherReference; const char* english; const char* spanish; };
    const Case cases[] {
        { 0, LinkRole::track, false, "LINK", "ENLACE" },
        { 1, LinkRole::reference, false, "A \xc2\xb7 REF", "A \xc2\xb7 REF" },
        { 4, LinkRole::reference, false, "D \xc2\xb7 REF", "D \xc2\xb7 REF" },
        { 1, LinkRole::track, false, "A", "A" },
        { 2, LinkRole::reference, true, "B \xc2\xb7 REF in use", "B \xc2\xb7 REF en uso" } };

    openWindow();
    auto w = window();
    auto& button = w.linkButton();

    for (const auto& c : cases)
        for (const bool english : { true, false })
        {
            setEnglish (english);
            other.processor->setLink (c.otherReference ? c.group : 0, LinkRole::reference);
            link (c.group, c.role);
            editor->updateTexts();

            EXPECT_EQ (button.getButtonText(), utf8 (english ? c.english : c.spanish));
            EXPECT_LE (textWidth (boldFont (11.0f), button.getButtonText()), (float) button.getWidth() - 8.0f)
                << button.getButtonText();
            EXPECT_FALSE (button.getTooltip().isEmpty());
        }

    EXPECT_TRUE (layout::alignArea.contains (button.getBounds()));
    EXPECT_FALSE (button.getBounds().intersects (w.undoButton().getBounds()));
    EXPECT_FALSE (button.getBounds().intersects (layout::statusArea)) << "the status line";

    // At the smallest window the whole canvas is scaled down alike, so what fits here fits there.
    editor->setSize (layout::minWidth, layout::minHeight);
    EXPECT_TRUE (editor->getLocalBounds().contains (button.getBoundsInParent().transformedBy (w.body().getTransform())));
}

// The menu offers off, then each group as reference or track, ticks the link in force, and its
// choices set the link (which tells the host the project changed).
TEST_F (LinkControlTest, theMenuSetsTheLink)
{
    openWindow();
    auto w = window();
    zela::test::HostRecorder host;
    processor().addListener (&host);

    for (const bool english : { true, false })
    {
        setEnglish (english);
        const auto items = choosableItems (w.linkMenu());
        ASSERT_EQ (items.size(), 9u);
        EXPECT_EQ (items[0].text, english ? "Off" : "Desactivado");
        EXPECT_TRUE (items[0].isTicked);
        EXPECT_EQ (items[3].text, english ? "Reference" : "Referencia");
        EXPECT_EQ (items[4].text, english ? "Track" : "Pista");
    }

    setEnglish (true);

    choosableItems (w.linkMenu())[4].action(); // group B, track
    EXPECT_EQ (processor().getLinkGroup(), 2);
    EXPECT_EQ (processor().getLinkRole(), LinkRole::track);
    EXPECT_EQ (w.linkButton().getButtonText(), "B");
    EXPECT_EQ (host.stateChanges, 1);

    const auto items = choosableItems (w.linkMenu());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ (items[i].isTicked, i == 4) << i;

    items[7].action(); // group D, reference
    EXPECT_EQ (processor().getLinkGroup(), 4);
    EXPECT_EQ (processor().getLinkRole(), LinkRole::reference);
    EXPECT_EQ (w.linkButton().getButtonText(), utf8 ("D \xc2\xb7 REF"));

    choosableItems (w.linkMenu())[0].action();
    EXPECT_EQ (processor().getLinkGroup(), 0);
    EXPECT_EQ (w.linkButton().getButtonText(), "LINK");
    EXPECT_EQ (host.stateChanges, 3);
    processor().removeListener (&host);

    PointerDriver (*editor, w.body()).click (w.linkButton().getBounds().getCentre().toFloat());
    zela::test::pumpMessages (100);
    auto& desktop = juce::Desktop::getInstance();
    auto* menuWindow = desktop.getComponent (desktop.getNumComponents() - 1);
    ASSERT_NE (menuWindow, editor.get()) << "a click opens the menu";
    saveReviewImage (menuWindow->createComponentSnapshot (menuWindow->getLocalBounds()), juce::File (ZELA_REVIEW_IMAGE_DIR),
                     "link-menu", 1);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

// A reference passes its track through: its delay, polarity, phase and A/B are dimmed, inert and
// tell why, keep their values, and come back as they were when the role is dropped.
TEST_F (LinkControlTest, aReferenceDimsItsTrackControlsAndKeepsTheirValues)
{
    processor().setParameterFromPlain ("delay", 1.0f);
    processor().setParameterFromPlain ("polarity", 1.0f);
    processor().setParameterFromPlain ("phase", 1.0f);
    processor().setParameterFromPlain ("original", 1.0f);
    openWindow().toFront (true); // tips show only for the application in front
    auto w = window();
    const auto usualTips = [&w] {
        std::vector<juce::String> tips;
        for (auto* control : w.trackControls())
            tips.push_back (dynamic_cast<juce::SettableTooltipClient&> (*control).getTooltip());
        return tips;
    }();

    link (1, LinkRole::reference);

    for (const bool english : { true, false })
    {
        setEnglish (english);
        editor->updateTexts();

        for (auto* control : w.trackControls())
        {
            EXPECT_FALSE (control->isEnabled());
            EXPECT_NEAR (control->getAlpha(), 0.35f, 0.002f);
            EXPECT_EQ (w.tipsWindow().getTipFor (*control), texts::referencePassesThroughTip.text (english))
                << "shown though the control is disabled";
        }
    }

    setEnglish (true);
    editor->updateTexts();
    PointerDriver (*editor, w.body()).click (w.polarityButton().getBounds().getCentre().toFloat());
    PointerDriver (*editor, w.body()).click (w.correctedButton().getBounds().getCentre().toFloat());
    EXPECT_EQ (w.samplesField().getText(), "+48.00");
    EXPECT_TRUE (w.polarityButton().getToggleState());

    link (1, LinkRole::track);

    for (auto* control : w.trackControls())
    {
        EXPECT_TRUE (control->isEnabled());
        EXPECT_FLOAT_EQ (control->getAlpha(), 1.0f);
    }

    for (size_t i = 0; i < usualTips.size(); ++i)
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient&> (*w.trackControls()[i]).getTooltip(), usualTips[i]);

    EXPECT_FLOAT_EQ (parameterValue ("delay"), 1.0f);
    EXPECT_EQ (parameterValue ("polarity"), 1.0f);
    EXPECT_EQ (parameterValue ("phase"), 1.0f);
    EXPECT_EQ (parameterValue ("original"), 1.0f);
}

// A waiting second reference shows that its group's reference is in use, in the warning colour,
// until the first one leaves.
TEST_F (LinkControlTest, aSecondReferenceWaitsUntilTheFirstLeaves)
{
    other.processor->setLink (1, LinkRole::reference);
    openWindow();
    auto w = window();
    link (1, LinkRole::reference);

    EXPECT_EQ (w.linkButton().getButtonText(), utf8 ("A \xc2\xb7 REF in use"));
    EXPECT_EQ (w.linkButton().getTooltip(), texts::linkInUseTip.text());
    EXPECT_TRUE (w.linkButton().getProperties().contains ("colour"));

    other.processor->setLink (0, LinkRole::track);
    editor->timerCallback();

    EXPECT_TRUE (processor().isPublishingReference());
    EXPECT_EQ (w.linkButton().getButtonText(), utf8 ("A \xc2\xb7 REF"));
    EXPECT_FALSE (w.linkButton().getProperties().contains ("colour"));
    EXPECT_EQ (w.linkButton().getTooltip(), texts::linkReferenceTip.text());
}

// A track whose group has no reference in this process (the reference may sit in another process
// of a sandboxing host) says so in the control's tip, in the warning colour, until one joins.
TEST_F (LinkControlTest, aTrackWithoutAReferenceInThisProcessSaysSo)
{
    openWindow().toFront (true); // tips show only for the application in front
    auto w = window();
    link (2, LinkRole::track);

    for (const bool english : { true, false })
    {
        setEnglish (english);
        editor->timerCallback();
        EXPECT_EQ (w.tipsWindow().getTipFor (w.linkButton()), english ? "No reference in this process" : "No hay referencia en este proceso");
        EXPECT_EQ (w.linkButton().getButtonText(), "B");
        EXPECT_TRUE (w.linkButton().getProperties().contains ("colour"));

        w.tipsWindow().displayTip (w.linkButton().getScreenBounds().getBottomLeft(), w.linkButton().getTooltip());
        saveReviewImage (w.tipsWindow().createComponentSnapshot (w.tipsWindow().getLocalBounds()), juce::File (ZELA_REVIEW_IMAGE_DIR),
                         english ? "link-tip-no-reference-english" : "link-tip-no-reference-spanish", 2);
        w.tipsWindow().hideTip();
    }

    setEnglish (true);
    other.processor->setLink (2, LinkRole::reference);
    editor->timerCallback();
    EXPECT_EQ (w.linkButton().getTooltip(), texts::linkTrackTip.text());
    EXPECT_FALSE (w.linkButton().getProperties().contains ("colour"));

    other.processor->setLink (0, LinkRole::track);
    editor->timerCallback();
    EXPECT_EQ (w.linkButton().getTooltip(), "No reference in this process");
}

// LISTEN needs the sidechain: a linked track without one says so in LISTEN's tip.
TEST_F (LinkControlTest, listenTellsALinkedTrackThatItNeedsTheSidechain)
{
    openWindow();
    auto w = window();
    EXPECT_EQ (w.sumButton().getTooltip(), "");

    link (3, LinkRole::track);
    for (const bool english : { true, false })
    {
        setEnglish (english);
        editor->timerCallback();
        EXPECT_EQ (w.sumButton().getTooltip(), texts::listenNeedsSidechainTip.text (english));
        EXPECT_EQ (w.trackButton().getTooltip(), texts::listenNeedsSidechainTip.text (english));
    }

    link (0, LinkRole::track);
    EXPECT_EQ (w.sumButton().getTooltip(), "");
}

// The Standalone has no timeline to pair by, so its window shows no link control.
TEST_F (EditorTest, theStandaloneHidesTheLinkControl)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone); // as the Standalone does
    zela::test::ProcessorHarness standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    std::unique_ptr<ZelaEditor> editor (dynamic_cast<ZelaEditor*> (standalone.processor->createEditor()));
    EXPECT_FALSE (ZelaEditorInspector { *editor }.linkButton().isVisible());

    zela::test::ProcessorHarness plugin;
    std::unique_ptr<ZelaEditor> pluginEditor (dynamic_cast<ZelaEditor*> (plugin.processor->createEditor()));
    EXPECT_TRUE (ZelaEditorInspector { *pluginEditor }.linkButton().isVisible());
}
