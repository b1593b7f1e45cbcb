#include "WindowTest.h"

#include "AlignResultText.h"
#include "EditorLayout.h"
#include "Fonts.h"
#include "HostRecorder.h"
#include "MaterialPlayer.h"
#include "PointerDriver.h"

using zela::AlignState;
using zela::test::Material;

class AlignPanelTest : public WindowTest
{
protected:
    PointerDriver pointer() { return { *editor, window().body() }; }

    void click (juce::Component& control) { pointer().click (control.getBounds().getCentre().toFloat()); }

    /** A tenth of a second of a reference on the sidechain, so that the window comes alive. */
    void connectReference()
    {
        player.processRange (material, 0, 4800);
        editor->timerCallback();
    }

    float parameterValue (const char* id) { return processor().parameters.getRawParameterValue (id)->load(); }

    const Material material { 60.0, false };
    zela::test::MaterialPlayer player { harness, 512 };
};

TEST_F (AlignPanelTest, withoutAReferenceAlignBandAndSumAreDimmedAndInert)
{
    openWindow();
    auto w = window();

    for (juce::Component* control : { (juce::Component*) &w.alignButton(), (juce::Component*) &w.bandBox(),
                                      (juce::Component*) &w.sumButton() })
    {
        EXPECT_FALSE (control->isEnabled());
        EXPECT_NEAR (control->getAlpha(), 0.35f, 0.002f); // stored in eight bits
    }

    click (w.alignButton());
    click (w.sumButton());
    EXPECT_EQ (processor().getAlignState(), AlignState::idle);
    EXPECT_FALSE (processor().getListenSum());

    click (w.originalButton());
    EXPECT_EQ (parameterValue ("original"), 1.0f);
    click (w.correctedButton());
    EXPECT_EQ (parameterValue ("original"), 0.0f);
    click (w.polarityButton());
    EXPECT_EQ (parameterValue ("polarity"), 1.0f);
    EXPECT_FLOAT_EQ (w.trackButton().getAlpha(), 1.0f);
}

TEST_F (AlignPanelTest, alignTurnsIntoCancelAndCancelChangesNothing)
{
    openWindow();
    auto w = window();
    processor().setParameterFromPlain ("delay", 3.0f);
    connectReference();
    ASSERT_TRUE (w.alignButton().isEnabled());
    EXPECT_TRUE (w.bandBox().isEnabled());

    click (w.alignButton());
    EXPECT_EQ (processor().getAlignState(), AlignState::listening);
    EXPECT_EQ (w.alignButton().getButtonText(), "CANCEL");
    EXPECT_EQ (editor->resultMessage(), juce::CharPointer_UTF8 ("Listening\xe2\x80\xa6 keep the song playing"));
    EXPECT_FALSE (w.bandBox().isEnabled());
    EXPECT_FLOAT_EQ (w.bandBox().getAlpha(), 1.0f);
    EXPECT_FALSE (w.undoButton().isVisible());

    click (w.alignButton());
    EXPECT_EQ (processor().getAlignState(), AlignState::idle);
    EXPECT_EQ (w.alignButton().getButtonText(), "ALIGN");
    EXPECT_EQ (editor->resultMessage(), "");
    EXPECT_EQ (parameterValue ("delay"), 3.0f);
    EXPECT_TRUE (w.bandBox().isEnabled());
}

TEST_F (AlignPanelTest, anAlignmentShowsItsResultAndCanBeUndone)
{
    openWindow();
    auto w = window();
    connectReference();
    EXPECT_FALSE (w.undoButton().isVisible());

    click (w.alignButton());
    player.play (material);
    editor->timerCallback();

    ASSERT_EQ (processor().getAlignState(), AlignState::applied);
    EXPECT_EQ (editor->resultMessage(), alignResultText (processor().getLastAlignResult(), 48000.0));
    EXPECT_TRUE (editor->resultMessage().startsWith ("+1.25 ms"));
    EXPECT_EQ (w.msField().getText(), "+1.250");
    ASSERT_TRUE (w.undoButton().isVisible());

    click (w.undoButton());
    EXPECT_EQ (parameterValue ("delay"), 0.0f);
    EXPECT_FALSE (w.undoButton().isVisible());
    EXPECT_EQ (editor->resultMessage(), "");
}

struct ResultCase
{
    double delaySamples;
    bool inverted;
    int quality;
    zela::PhaseSetting phase;
    const char* english;
    const char* spanish;
};

void PrintTo (const ResultCase& c, std::ostream* os)
{
    *os << c.delaySamples << " samples, quality " << c.quality << (c.inverted ? ", inverted" : "");

    if (c.phase.on)
        *os << ", phase at " << c.phase.frequency << " Hz";
}

class ResultLineTest : public EditorTest, public ::testing::WithParamInterface<ResultCase>
{
};

TEST_P (ResultLineTest, readsTheDelayInMsThePolarityThePhaseAndTheConfidence)
{
    const auto& c = GetParam();
    const zela::AlignResult result { true, c.delaySamples, c.inverted, c.quality, 10.0, 0.0, c.phase };

    setEnglish (true);
    EXPECT_EQ (alignResultText (result, 48000.0), juce::CharPointer_UTF8 (c.english));
    setEnglish (false);
    EXPECT_EQ (alignResultText (result, 48000.0), juce::CharPointer_UTF8 (c.spanish));
}

const zela::PhaseSetting noPhase {};
const zela::PhaseSetting phaseOffAt70 { false, 70.0, 2, 3.0 };

INSTANTIATE_TEST_SUITE_P (Results, ResultLineTest, ::testing::Values (
    ResultCase { 60.0, false, 2, noPhase, "+1.25 ms  \xc2\xb7  \xc3\x98 normal\nhigh confidence",
                 "+1,25 ms  \xc2\xb7  \xc3\x98 normal\nfiabilidad alta" },
    ResultCase { -60.0, true, 1, noPhase, "\xe2\x88\x92" "1.25 ms  \xc2\xb7  \xc3\x98 inverted\nmedium confidence",
                 "\xe2\x88\x92" "1,25 ms  \xc2\xb7  \xc3\x98 invertida\nfiabilidad media" },
    ResultCase { 0.1, false, 0, noPhase, "0.00 ms  \xc2\xb7  \xc3\x98 normal\nmedium confidence",
                 "0,00 ms  \xc2\xb7  \xc3\x98 normal\nfiabilidad media" },
    ResultCase { 60.0, false, 2, phaseOffAt70, "+1.25 ms  \xc2\xb7  \xc3\x98 normal\nhigh confidence",
                 "+1,25 ms  \xc2\xb7  \xc3\x98 normal\nfiabilidad alta" },
    ResultCase { 60.0, false, 2, { true, 70.0, 1, 0.707 },
                 "+1.25 ms  \xc2\xb7  \xc3\x98 normal\nphase 70 Hz  \xc2\xb7  high confidence",
                 "+1,25 ms  \xc2\xb7  \xc3\x98 normal\nfase 70 Hz  \xc2\xb7  fiabilidad alta" },
    // Whole hertz: 1234.5 goes to the even 1234, 99.6 up to 100.
    ResultCase { -60.0, true, 1, { true, 1234.5, 2, 2.0 },
                 "\xe2\x88\x92" "1.25 ms  \xc2\xb7  \xc3\x98 inverted\nphase 1234 Hz  \xc2\xb7  medium confidence",
                 "\xe2\x88\x92" "1,25 ms  \xc2\xb7  \xc3\x98 invertida\nfase 1234 Hz  \xc2\xb7  fiabilidad media" },
    ResultCase { 0.0, false, 2, { true, 99.6, 1, 0.707 },
                 "0.00 ms  \xc2\xb7  \xc3\x98 normal\nphase 100 Hz  \xc2\xb7  high confidence",
                 "0,00 ms  \xc2\xb7  \xc3\x98 normal\nfase 100 Hz  \xc2\xb7  fiabilidad alta" }));

struct BreakCase
{
    const char* text;
    float width;    // in units of the width of "0" in the status font
    const char* broken;
};

void PrintTo (const BreakCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" in " << c.width << " digits";
}

class SeparatorBreakTest : public ::testing::TestWithParam<BreakCase>
{
};

TEST_P (SeparatorBreakTest, aLineTooWideBreaksAfterItsLastSeparatorsAndNowhereElse)
{
    const auto& c = GetParam();
    const auto font = boldFont (12.0f);
    const auto width = c.width * textWidth (font, "0");

    EXPECT_EQ (breakAtSeparators (juce::CharPointer_UTF8 (c.text), font, width), juce::String (juce::CharPointer_UTF8 (c.broken)));
}

// Letters, digits and spaces are all about as wide as "0" here, the middle dot narrower.
INSTANTIATE_TEST_SUITE_P (Widths, SeparatorBreakTest, ::testing::Values (
    BreakCase { "aa  \xc2\xb7  bb\ncccc  \xc2\xb7  dddd", 40.0f, "aa  \xc2\xb7  bb\ncccc  \xc2\xb7  dddd" },
    BreakCase { "aa  \xc2\xb7  bb\ncccc  \xc2\xb7  dddd", 10.0f, "aa  \xc2\xb7  bb\ncccc  \xc2\xb7\ndddd" },
    BreakCase { "aa  \xc2\xb7  bb  \xc2\xb7  cc", 9.0f, "aa  \xc2\xb7  bb  \xc2\xb7\ncc" },
    BreakCase { "aa  \xc2\xb7  bb  \xc2\xb7  cc", 4.0f, "aa  \xc2\xb7\nbb  \xc2\xb7\ncc" },
    BreakCase { "no separator at all here", 4.0f, "no separator at all here" }));

TEST_F (EditorTest, aResultWithPhaseWrapsBeforeItsConfidenceInTheStatusArea)
{
    const zela::AlignResult result { true, 60.0, true, 1, 10.0, 0.0, { true, 1234.0, 2, 2.0 } };
    setEnglish (true);

    const auto lines = juce::StringArray::fromLines (breakAtSeparators (alignResultText (result, 48000.0), boldFont (12.0f),
                                                                        (float) layout::alignArea.getWidth()));

    EXPECT_EQ (lines, juce::StringArray (juce::CharPointer_UTF8 ("+1.25 ms  \xc2\xb7  \xc3\x98 inverted"),
                                         juce::CharPointer_UTF8 ("phase 1234 Hz  \xc2\xb7"), "medium confidence"));
}

TEST_F (AlignPanelTest, aListenWithoutAClearMatchSaysSoAndChangesNothing)
{
    Material unrelated (0.0, false, 15.5, 11);
    unrelated.reference = Material (0.0, false, 15.5, 12).track;
    openWindow();
    player.processRange (unrelated, 0, 4800);
    editor->timerCallback();

    click (window().alignButton());
    player.play (unrelated, 15.5);
    editor->timerCallback();

    ASSERT_EQ (processor().getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (editor->resultMessage(), "No clear match: nothing was changed");
    EXPECT_EQ (parameterValue ("delay"), 0.0f);
    EXPECT_EQ (window().alignButton().getButtonText(), "ALIGN");
    EXPECT_TRUE (window().bandBox().isEnabled());
}

TEST_F (AlignPanelTest, theBandChoiceReachesTheProcessorAndComesBackInANewWindow)
{
    openWindow();
    connectReference();

    window().bandBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor().getBand(), 1);

    window().bandBox().setSelectedId (0, juce::sendNotificationSync); // no selection: ignored
    EXPECT_EQ (processor().getBand(), 1);

    openWindow();
    EXPECT_EQ (window().bandBox().getSelectedId(), 2);
    EXPECT_EQ (window().bandBox().getText(), "LOWS (< 250 Hz)");
}

TEST_F (AlignPanelTest, theListenAndABSelectorsFollowClicksAndTheHost)
{
    openWindow();
    auto w = window();
    connectReference();
    zela::test::HostRecorder host;
    processor().addListener (&host);

    click (w.sumButton());
    EXPECT_TRUE (processor().getListenSum());
    EXPECT_FALSE (w.trackButton().getToggleState());
    click (w.trackButton());
    EXPECT_FALSE (processor().getListenSum());

    click (w.originalButton());
    EXPECT_EQ (parameterValue ("original"), 1.0f);
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin 2", "end 2" }));

    processor().setParameterFromPlain ("original", 0.0f); // host automation
    editor->timerCallback();
    EXPECT_TRUE (w.correctedButton().getToggleState());
    EXPECT_FALSE (w.originalButton().getToggleState());

    processor().setListenSum (true); // another window chose SUM
    editor->timerCallback();
    EXPECT_TRUE (w.sumButton().getToggleState());
    processor().removeListener (&host);
}

TEST_F (AlignPanelTest, sumStaysAvailableWhileSelectedEvenWithoutAReference)
{
    processor().setListenSum (true);
    openWindow();
    auto w = window();

    EXPECT_TRUE (w.sumButton().isEnabled());
    EXPECT_FLOAT_EQ (w.sumButton().getAlpha(), 1.0f);

    click (w.trackButton());
    EXPECT_FALSE (processor().getListenSum());
    editor->timerCallback();
    EXPECT_FALSE (w.sumButton().isEnabled());
    EXPECT_NEAR (w.sumButton().getAlpha(), 0.35f, 0.002f);
}

// A group's reference reports its group ALIGN in one line that fits the status area's two lines
// in both languages.
TEST_F (EditorTest, aGroupOutcomeFitsTheStatusAreaInBothLanguages)
{
    struct Case { int aligned, withoutMatch, left; const char* english; const char* spanish; };
    const Case cases[] {
        { 4, 1, 0, "4 tracks aligned  \xc2\xb7  1 no clear match", "4 pistas alineadas  \xc2\xb7  1 sin coincidencia clara" },
        { 1, 0, 0, "1 track aligned", "1 pista alineada" },
        { 0, 2, 0, "0 tracks aligned  \xc2\xb7  2 no clear match", "0 pistas alineadas  \xc2\xb7  2 sin coincidencia clara" },
        { 3, 1, 1, "A track left the group  \xc2\xb7  3 tracks aligned", "Una pista dej\xc3\xb3 el grupo  \xc2\xb7  3 pistas alineadas" },
        { 0, 0, 0, "No tracks linked to A", "Ninguna pista enlazada a A" } };

    const auto font = boldFont (12.0f);
    for (const auto& c : cases)
        for (const bool english : { true, false })
        {
            setEnglish (english);
            const auto text = groupOutcomeText (c.aligned, c.withoutMatch, c.left, 1);
            EXPECT_EQ (text, juce::String (juce::CharPointer_UTF8 (english ? c.english : c.spanish)));

            const auto lines = juce::StringArray::fromLines (breakAtSeparators (text, font, (float) layout::alignArea.getWidth()));
            EXPECT_LE (lines.size(), 2) << text;
            for (const auto& line : lines)
                EXPECT_LE (textWidth (font, line), (float) layout::alignArea.getWidth()) << line;
        }
}
