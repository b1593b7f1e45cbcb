#include "WindowTest.h"

#include "AlignResultText.h"
#include "EditorLayout.h"
#include "EditorTexts.h"
#include "Fonts.h"
#include "HostRecorder.h"
#include "ImageChecks.h"
#include "LinkedReference.h"
#include "MaterialPlayer.h"
#include "MessagePump.h"
#include "PointerDriver.h"
#include "StatusText.h"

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

// A linked track's result ends with where its reference came from: its group, with the track name
// the host gave the reference when there is one, or the sidechain that won over the link.
TEST_F (AlignPanelTest, aLinkedTracksResultSaysWhereItsReferenceCameFrom)
{
    struct Case { const char* referenceTrack; bool routed; const char* english; const char* spanish; };
    const Case cases[] {
        { "Overheads", false, "from group A  \xc2\xb7  Overheads", "del grupo A  \xc2\xb7  Overheads" },
        { "", false, "from group A", "del grupo A" },
        { "Overheads", true, "from sidechain", "del sidechain" } };

    openWindow();

    for (const auto& c : cases)
    {
        LinkedReference reference (1, c.referenceTrack);
        processor().setLink (1, ZelaProcessor::LinkRole::track);

        if (c.routed)
        {
            connectReference();
            click (window().alignButton());
            player.play (material);
        }
        else
        {
            reference.alignTrack (processor(), player, material);
        }

        ASSERT_EQ (processor().getAlignState(), AlignState::applied) << c.english;

        for (const bool english : { true, false })
        {
            setEnglish (english);
            EXPECT_EQ (editor->resultMessage(), alignResultText (processor().getLastAlignResult(), 48000.0) + "\n"
                                                    + juce::String (juce::CharPointer_UTF8 (english ? c.english : c.spanish)));
        }

        setEnglish (true);
        processor().setLink (0, ZelaProcessor::LinkRole::track);
    }

    EXPECT_EQ (editor->resultMessage(), alignResultText (processor().getLastAlignResult(), 48000.0))
        << "an instance that is not linked says nothing of the sidechain";
}

// A linked track that has nothing to listen to, or loses its reference during the listen, says so
// in the warning colour, and nothing changes.
TEST_F (AlignPanelTest, aLinkedTrackWithoutAReferenceSaysSo)
{
    openWindow();
    processor().setLink (1, ZelaProcessor::LinkRole::track);
    editor->timerCallback();
    ASSERT_TRUE (window().alignButton().isEnabled());

    click (window().alignButton());
    ASSERT_EQ (processor().getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (editor->resultMessage(), "No reference: route one to the sidechain or link a reference instance");
    setEnglish (false);
    EXPECT_EQ (editor->resultMessage(),
               juce::CharPointer_UTF8 ("Sin referencia: env\xc3\xad" "ala al sidechain o enlaza una instancia de referencia"));

    {
        LinkedReference leaving (1, "Overheads");
        click (window().alignButton());
        ASSERT_EQ (processor().getAlignState(), AlignState::listening);
        for (int i = 0; i < 1000 && ! processor().isCapturing(); ++i)
            zela::test::pumpMessages (2);
    }

    for (int i = 0; i < 1000 && processor().getAlignState() == AlignState::listening; ++i)
        zela::test::pumpMessages (5);

    ASSERT_EQ (processor().getAlignState(), AlignState::noClearMatch);
    EXPECT_EQ (editor->resultMessage(), juce::CharPointer_UTF8 ("La referencia dej\xc3\xb3 el grupo: no se ha cambiado nada"));
    setEnglish (true);
    EXPECT_EQ (editor->resultMessage(), "The reference left the group: nothing was changed");
    EXPECT_EQ (parameterValue ("delay"), 0.0f);
    processor().setLink (0, ZelaProcessor::LinkRole::track);
}

// Every status text of a linked instance, drawn as the window draws it, stays inside the status
// area in both languages: within its width and its four lines. Kept as pictures for review.
TEST_F (EditorTest, everyLinkedStatusTextStaysInsideTheStatusArea)
{
    const zela::AlignResult plain { true, 60.0, false, 2, 10.0, 0.0, {} };
    const zela::AlignResult withPhase { true, -60.0, true, 1, 10.0, 0.0, { true, 1234.0, 2, 2.0 } };
    const auto longName = juce::String ("Overheads left and right, the pair above the kit");
    const std::pair<const char*, std::function<juce::String()>> cases[] {
        { "no-reference", [] { return noMatchText (zela::NoMatchReason::noReference); } },
        { "reference-left", [] { return noMatchText (zela::NoMatchReason::referenceLeft); } },
        { "no-clear-match-from-group", [&] { return noMatchText (zela::NoMatchReason::noPeak) + "\n" + listenedReferenceText (2, longName); } },
        { "phase-from-group", [&] { return alignResultText (withPhase, 48000.0) + "\n" + listenedReferenceText (4, longName); } },
        { "from-sidechain", [&] { return alignResultText (withPhase, 48000.0) + "\n" + listenedReferenceText (0, {}); } },
        { "from-group", [&] { return alignResultText (plain, 48000.0) + "\n" + listenedReferenceText (1, "Overheads"); } },
        { "group-outcome", [] { return groupOutcomeText (3, 1, 1, 1); } },
        { "listening", [] { return texts::listening.text(); } } };

    constexpr int margin = 20;
    const auto area = layout::statusArea.withPosition (margin, margin);

    for (const auto& [name, text] : cases)
        for (const bool english : { true, false })
        {
            setEnglish (english);
            juce::Image image (juce::Image::ARGB, area.getRight() + margin, area.getBottom() + margin, true);
            {
                juce::Graphics g (image);
                g.setColour (juce::Colours::white);
                drawStatusText (g, text(), area);
            }

            int inkOutside = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    inkOutside += ! area.contains (x, y) && image.getPixelAt (x, y).getAlpha() != 0;

            EXPECT_EQ (inkOutside, 0) << name << (english ? " in English" : " in Spanish");

            EXPECT_TRUE (containsColour (image, area, juce::Colours::white, 8)) << name;

            juce::Image review (juce::Image::ARGB, image.getWidth(), image.getHeight(), false);
            {
                juce::Graphics g (review);
                g.fillAll (currentPalette.fondo);
                g.setColour (currentPalette.rotulos);
                g.drawRect (area.expanded (1));
                g.drawImageAt (image, 0, 0);
            }
            saveReviewImage (review, juce::File (ZELA_REVIEW_IMAGE_DIR), juce::String ("status-") + name + (english ? "-english" : "-spanish"), 2);
        }
}

// A status line too wide breaks at its separators first, then between words into even lines.
TEST_F (EditorTest, theStatusTextBreaksIntoEvenLines)
{
    setEnglish (true);
    EXPECT_EQ (statusLines (texts::noClearMatch.text()), juce::StringArray ("No clear match:", "nothing was changed"));
    EXPECT_EQ (statusLines (texts::noReference.text()),
               juce::StringArray ("No reference: route one", "to the sidechain or link", "a reference instance"));
    EXPECT_EQ (statusLines ("short"), juce::StringArray ("short"));

    const auto cut = listenedReferenceText (1, "Overheads left and right, the pair above the kit");
    EXPECT_TRUE (cut.startsWith (juce::CharPointer_UTF8 ("from group A  \xc2\xb7  Overheads"))) << cut;
    EXPECT_TRUE (cut.endsWith (juce::CharPointer_UTF8 ("\xe2\x80\xa6"))) << cut;
    EXPECT_EQ (statusLines (cut).size(), 1);
}
