/*
 * Checks how the delay moves between the parameter and the three value fields: shown in samples,
 * milliseconds and centimetres, dragged, clicked and typed. Input goes in through the fixture's
 * drag() and type(), which act as pointer and keyboard; results come back as the delay in ms, the
 * field's text and the begin and end events a host records. shown() runs the editor's poll before
 * reading, so a test that must see text without a poll reads the field itself.
 */
#include "ValueFieldTest.h"

TEST_F (ValueFieldTest, fieldsShowTheDelayInTheirUnitsAndLanguage)
{
    processor().setParameterFromPlain ("delay", 2.0f);
    // At 48 kHz 2 ms is 96 samples, and at 34.3 cm per ms it is 68.6 cm.
    EXPECT_EQ (shown (window().samplesField()), "+96.00");
    EXPECT_EQ (shown (window().msField()), "+2.000");
    EXPECT_EQ (shown (window().cmField()), "+68.6");
    EXPECT_EQ (window().samplesField().unitText, "samples");

    processor().setParameterFromPlain ("delay", -0.25f);
    setEnglish (false);
    EXPECT_EQ (shown (window().samplesField()), "-12,00");
    EXPECT_EQ (shown (window().msField()), "-0,250");
    EXPECT_EQ (shown (window().cmField()), "-8,6");

    processor().setParameterFromPlain ("delay", 0.0f);
    // Zero carries no sign; the decimal comma stays, as the language is still Spanish.
    EXPECT_EQ (shown (window().samplesField()), "0,00");
}

struct DragCase
{
    int windowWidth;
    float pixels;
    bool fine;
    float expectedMs;
};

void PrintTo (const DragCase& c, std::ostream* os)
{
    *os << c.pixels << " px" << (c.fine ? " with Shift" : "") << " in a window " << c.windowWidth << " wide";
}

class ValueFieldDragTest : public ValueFieldTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P (ValueFieldDragTest, draggingUpRaisesTheDelayInsideOneGesture)
{
    const auto& c = GetParam();
    // Keeps the 560 by 300 proportions: 840 wide gives 450 high.
    editor->setSize (c.windowWidth, juce::roundToInt (c.windowWidth * 300.0 / 560.0));

    drag (window().msField(), c.pixels, c.fine ? juce::ModifierKeys::shiftModifier : 0);

    EXPECT_NEAR (delayMs(), c.expectedMs, 1e-4);
    // The drag makes two moves, yet they must share one begin and end.
    EXPECT_EQ (host.events, oneDelayGesture);
}

// A logical pixel is worth 0.01 ms, or 0.001 ms with Shift, so 100 pixels up from 0 give 1 ms or
// 0.1 ms.
INSTANTIATE_TEST_SUITE_P (Drags, ValueFieldDragTest, ::testing::Values (
    DragCase { 560, -100.0f, false, 1.0f },
    DragCase { 560, -100.0f, true, 0.1f },
    DragCase { 560, 50.0f, false, -0.5f },
    DragCase { 840, -100.0f, false, 1.0f },     // logical pixels: the same drag in a larger window
    DragCase { 560, -5000.0f, false, 10.0f },   // stops exactly at the ends
    DragCase { 560, 5000.0f, false, -10.0f }));

TEST_F (ValueFieldTest, theEndsShowInEveryUnit)
{
    drag (window().samplesField(), 5000.0f);
    EXPECT_EQ (shown (window().samplesField()), "-480.00");

    // Starts from -10 ms, so 50 ms of upward travel still ends at +10 ms: 480 samples, 343 cm.
    drag (window().samplesField(), -5000.0f);
    EXPECT_EQ (shown (window().samplesField()), "+480.00");
    EXPECT_EQ (shown (window().cmField()), "+343.0");
}

TEST_F (ValueFieldTest, aClickIsNoGestureAndADoubleClickOpensTheTextEditor)
{
    auto& field = window().msField();

    pointer().click (field.getBounds().getCentre().toFloat());
    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (delayMs(), 0.0f);
    EXPECT_FALSE (field.isBeingEdited());

    pointer().doubleClick (field.getBounds().getCentre().toFloat());
    EXPECT_TRUE (field.isBeingEdited());
    EXPECT_TRUE (host.events.empty());
}

struct TypedCase
{
    const char* field;
    const char* typed;
    float expectedMs; // the delay before typing is 2 ms
    const char* shownAfter;
};

void PrintTo (const TypedCase& c, std::ostream* os)
{
    *os << '"' << c.typed << "\" into " << c.field;
}

class ValueFieldTypingTest : public ValueFieldTest, public ::testing::WithParamInterface<TypedCase>
{
protected:
    ValueField& fieldNamed (const std::string& name)
    {
        return name == "samples" ? window().samplesField() : name == "ms" ? window().msField() : window().cmField();
    }
};

TEST_P (ValueFieldTypingTest, aTypedValueIsReadInTheFieldsUnitClampedAndShownAsStored)
{
    const auto& c = GetParam();
    processor().setParameterFromPlain ("delay", 2.0f);
    // Setting the start value must not count towards the typed entry's events.
    host.events.clear();
    auto& field = fieldNamed (c.field);

    // The text is read as UTF-8, since one case types U+2212.
    type (field, juce::CharPointer_UTF8 (c.typed));

    EXPECT_NEAR (delayMs(), c.expectedMs, 1e-5);
    EXPECT_EQ (field.getText().replace (minus, "-"), c.shownAfter) << "shown at once, without waiting for the poll";
    // Entries with no number in them still make one gesture.
    EXPECT_EQ (host.events, oneDelayGesture);
}

// The literal for U+2212 is split before 3,5 because a hex escape would take the 3 as a further
// digit.
INSTANTIATE_TEST_SUITE_P (Entries, ValueFieldTypingTest, ::testing::Values (
    TypedCase { "samples", "48", 1.0f, "+48.00" },
    TypedCase { "ms", "25", 10.0f, "+10.000" },
    TypedCase { "ms", "-1e9", -10.0f, "-10.000" },              // letters dropped: -19, clamped
    TypedCase { "ms", "99999999999999999999999", 10.0f, "+10.000" },
    TypedCase { "ms", "0,5", 0.5f, "+0.500" },
    TypedCase { "cm", "\xe2\x88\x92" "3,5", -3.5f / 34.3f, "-3.5" },
    TypedCase { "cm", "-3.5", -3.5f / 34.3f, "-3.5" },
    TypedCase { "ms", "abc", 2.0f, "+2.000" },                  // no number: the value stays
    TypedCase { "ms", "", 2.0f, "+2.000" },
    TypedCase { "ms", "--", 2.0f, "+2.000" }));

TEST_F (ValueFieldTest, thePollLeavesTextBeingTypedAlone)
{
    auto& field = window().msField();
    pointer().doubleClick (field.getBounds().getCentre().toFloat());
    ASSERT_NE (field.getCurrentTextEditor(), nullptr);
    field.getCurrentTextEditor()->setText ("3");

    // The new value arrives while 3 is in the text editor; escape later drops the 3 and the field
    // shows 5.
    processor().setParameterFromPlain ("delay", 5.0f);
    editor->timerCallback();

    ASSERT_TRUE (field.isBeingEdited());
    EXPECT_EQ (field.getCurrentTextEditor()->getText(), "3");

    press (*field.getCurrentTextEditor(), juce::KeyPress::escapeKey);
    EXPECT_EQ (shown (field), "+5.000");
}
