// The phase row under the polarity button: the PHASE toggle and the frequency field in Hz.

#include "ValueFieldTest.h"

// Reads the two phase parameters from the processor, so that a test can compare the stored value,
// the text or state on screen and the gestures reported to the host.
class PhaseRowTest : public ValueFieldTest
{
protected:
    // The raw value is in hertz, not in the 0 to 1 range that hosts use.
    float phaseHz() { return processor().parameters.getRawParameterValue ("phaseFreq")->load(); }
    bool phaseOn() { return processor().parameters.getRawParameterValue ("phase")->load() > 0.5f; }

    // The number names the parameter: 3 goes with "phase" and 4 with "phaseFreq". Comparing whole
    // lists also catches a second gesture or one left open.
    const Events onePhaseGesture { "begin 3", "end 3" };
    const Events oneFrequencyGesture { "begin 4", "end 4" };
};

TEST_F (PhaseRowTest, theToggleSwitchesThePhaseInOneGestureAndFollowsTheHost)
{
    auto& toggle = window().phaseButton();
    ASSERT_FALSE (phaseOn());

    pointer().click (toggle.getBounds().getCentre().toFloat());
    EXPECT_TRUE (phaseOn());
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (host.events, onePhaseGesture);

    // Without this the second click would be compared together with the events of the first.
    host.events.clear();
    pointer().click (toggle.getBounds().getCentre().toFloat());
    EXPECT_FALSE (phaseOn());
    EXPECT_EQ (host.events, onePhaseGesture);

    // Changes the parameter without a click, so the toggle has to take its state from the
    // processor.
    processor().setParameterFromPlain ("phase", 1.0f);
    EXPECT_TRUE (toggle.getToggleState()) << "an automated change shows on the toggle";
}

TEST_F (PhaseRowTest, theFrequencyShowsInWholeHertzAndDimsWhileThePhaseIsOff)
{
    auto& field = window().phaseFrequencyField();
    processor().setParameterFromPlain ("phaseFreq", 70.4f);

    // Only the text is rounded to whole hertz: 70.4 reads "70", and 1999.6 below reads "2000".
    EXPECT_EQ (shown (field), "70");
    EXPECT_EQ (field.unitText, "Hz");
    // 0.35 * 255 is 89.25, kept as 89, which reads back as 0.349; hence the tolerance.
    EXPECT_NEAR (field.getAlpha(), 0.35f, 0.002f); // stored in eight bits

    processor().setParameterFromPlain ("phase", 1.0f);
    processor().setParameterFromPlain ("phaseFreq", 1999.6f);
    EXPECT_EQ (shown (field), "2000");
    EXPECT_FLOAT_EQ (field.getAlpha(), 1.0f);
}

struct FrequencyDragCase
{
    // Screen direction, with y growing downwards: negative values drag up and raise the frequency.
    float pixels;
    bool fine;
    float expectedHz; // from 100 Hz, along the logarithmic 20 .. 2000 Hz
};

void PrintTo (const FrequencyDragCase& c, std::ostream* os)
{
    *os << c.pixels << " px" << (c.fine ? " with Shift" : "");
}

class PhaseFrequencyDragTest : public PhaseRowTest, public ::testing::WithParamInterface<FrequencyDragCase>
{
};

TEST_P (PhaseFrequencyDragTest, draggingUpRaisesTheFrequencyAlongItsScaleInsideOneGesture)
{
    const auto& c = GetParam();

    drag (window().phaseFrequencyField(), c.pixels, c.fine ? juce::ModifierKeys::shiftModifier : 0);

    // From 100 Hz, 100 pixels up give 100 * 10^0.1 = 125.9 and the same way down 79.4; with Shift
    // it is 100 * 10^0.01 = 102.3. Long drags stop at 20 or 2000. The tolerance covers half of the
    // 0.1 Hz step in which the value is stored.
    EXPECT_NEAR (phaseHz(), c.expectedHz, 0.06f);
    EXPECT_EQ (host.events, oneFrequencyGesture);
}

// 2000 pixels cross the two decades: 100 pixels are a tenth of a decade, ten with Shift.
INSTANTIATE_TEST_SUITE_P (Drags, PhaseFrequencyDragTest, ::testing::Values (
    FrequencyDragCase { -100.0f, false, 125.9f },
    FrequencyDragCase { -100.0f, true, 102.3f },
    FrequencyDragCase { 100.0f, false, 79.4f },
    FrequencyDragCase { -5000.0f, false, 2000.0f },
    FrequencyDragCase { 5000.0f, false, 20.0f }));

TEST_F (PhaseRowTest, aSlowShiftDragAddsUpStepsFinerThanTheStoredTenthOfAHertz)
{
    auto driver = pointer();
    const auto start = window().phaseFrequencyField().getBounds().getCentre().toFloat();
    driver.press (start, juce::ModifierKeys::shiftModifier);

    // Moves one pixel at a time, each worth less than the stored 0.1 Hz. If a move started from
    // the stored value, rounding would swallow it and the frequency would stay at 100. Added up,
    // 40 pixels give 100 * 10^0.004 = 100.9.
    for (int pixel = 1; pixel <= 40; ++pixel)
        driver.dragTo (start.translated (0.0f, (float) -pixel));

    driver.release();

    EXPECT_NEAR (phaseHz(), 100.9f, 0.06f) << "each pixel is about 0.02 Hz here";
    EXPECT_EQ (host.events, oneFrequencyGesture);
}

struct FrequencyEntry
{
    bool english;
    const char* typed;
    float expectedHz; // the frequency before typing is 100 Hz
    // Made from the stored value rather than from the typed text, so "5000" leaves "2000" in the
    // field.
    const char* shownAfter;
};

void PrintTo (const FrequencyEntry& c, std::ostream* os)
{
    *os << '"' << c.typed << "\" in " << (c.english ? "English" : "Spanish");
}

class PhaseFrequencyTypingTest : public PhaseRowTest, public ::testing::WithParamInterface<FrequencyEntry>
{
};

TEST_P (PhaseFrequencyTypingTest, aTypedFrequencyIsClampedToItsRangeAndShownAsStored)
{
    const auto& c = GetParam();
    setEnglish (c.english);
    auto& field = window().phaseFrequencyField();

    type (field, juce::CharPointer_UTF8 (c.typed));

    EXPECT_NEAR (phaseHz(), c.expectedHz, 0.01f);
    EXPECT_EQ (field.getText(), c.shownAfter) << "shown at once, without waiting for the poll";
    // Holds for "abc" and the empty entry too: the value stays at 100 Hz, yet the host still sees
    // one begin and one end.
    EXPECT_EQ (host.events, oneFrequencyGesture);
}

// A minus is read as such and then clamped, so "-70" ends at 20 rather than 70. Comma and point
// are both tried in the language that does not write them.
INSTANTIATE_TEST_SUITE_P (Entries, PhaseFrequencyTypingTest, ::testing::Values (
    FrequencyEntry { true, "70", 70.0f, "70" },
    FrequencyEntry { false, "70", 70.0f, "70" },
    FrequencyEntry { true, "5000", 2000.0f, "2000" },
    FrequencyEntry { true, "5", 20.0f, "20" },
    FrequencyEntry { true, "-70", 20.0f, "20" },
    FrequencyEntry { true, "70,4", 70.4f, "70" },
    FrequencyEntry { false, "1234,6", 1234.6f, "1235" },
    FrequencyEntry { false, "1234.6", 1234.6f, "1235" },
    FrequencyEntry { true, "250 Hz", 250.0f, "250" },
    FrequencyEntry { true, "abc", 100.0f, "100" },           // no number: the value stays
    FrequencyEntry { false, "", 100.0f, "100" }));
