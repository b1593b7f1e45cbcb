#pragma once

#include "WindowTest.h"

#include "HostRecorder.h"
#include "MessagePump.h"
#include "PointerDriver.h"

/** The minus sign the fields show, U+2212. */
inline const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);

/** An open window whose parameter gestures are recorded as a host sees them, with a user's
    ways into its value fields. */
class ValueFieldTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        openWindow();
        processor().addListener (&host);
    }

    void TearDown() override
    {
        processor().removeListener (&host);
        WindowTest::TearDown();
    }

    PointerDriver pointer() { return { *editor, window().body() }; }

    /** Drags vertically inside a field by `pixels` of the window's logical layout (up is negative). */
    void drag (ValueField& field, float pixels, juce::ModifierKeys modifiers = {})
    {
        auto driver = pointer();
        const auto start = field.getBounds().getCentre().toFloat();
        driver.press (start, modifiers);
        driver.dragTo (start.translated (0.0f, pixels / 2.0f));
        driver.dragTo (start.translated (0.0f, pixels));
        driver.release();
    }

    /** Double-clicks the field, types the text and presses return. */
    void type (ValueField& field, const juce::String& text)
    {
        pointer().doubleClick (field.getBounds().getCentre().toFloat());
        auto* textEditor = field.getCurrentTextEditor();
        ASSERT_NE (textEditor, nullptr) << "a double click opens the field's text editor";
        textEditor->setText (text);
        press (*textEditor, juce::KeyPress::returnKey);
    }

    /** A key press in the text editor; it answers return and escape through the message loop. */
    static void press (juce::TextEditor& textEditor, int keyCode)
    {
        textEditor.keyPressed (juce::KeyPress (keyCode));
        zela::test::pumpMessages (20);
    }

    juce::String shown (ValueField& field)
    {
        editor->timerCallback();
        return field.getText().replace (minus, "-");
    }

    using Events = std::vector<std::string>;
    const Events oneDelayGesture { "begin 0", "end 0" };
    zela::test::HostRecorder host;
};
