#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    A readout of one stored value in one unit that can be dragged vertically (a 2000-pixel drag
    crosses the whole range, ten times as far with Shift; moving up raises it) and double-clicked
    to type a value in its own unit. It knows nothing of units or parameters: its owner sets every
    callback before the field is shown. Values handed to writeValue are kept within limits; the
    defaults suit the delay in ms (-10 to +10, 0.01 ms a pixel).
*/
class ValueField : public juce::Label
{
public:
    ValueField();

    std::function<double()> readValue;                     ///< the current stored value
    std::function<void (double)> writeValue;               ///< writes a stored value
    std::function<void (bool)> onGesture;                  ///< true begins a host gesture, false ends it
    std::function<juce::String (double)> formatValue;      ///< a stored value to the text shown in this unit
    std::function<double (double)> toValue;                ///< a value in this unit to a stored value
    juce::String unitText;                                 ///< unit drawn at the right
    juce::Range<double> limits { -10.0, 10.0 };            ///< the stored values writeValue may receive
    int unitWidth = 58;                                    ///< room for the unit at the right

    /** Shows the current value, unless the user is typing in the field. */
    void refresh();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void applyTypedText();

    double lastDragY = 0.0;
    double dragValue = 0.0;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueField)
};
