#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    A delay readout in one unit that can be dragged vertically (0.01 ms per pixel, 0.001 with
    Shift, moving up raises it) and double-clicked to type a value in its own unit. It knows
    nothing of units or parameters: its owner sets every callback before the field is shown.
    Values handed to writeMs are kept within -10 to +10 ms.
*/
class ValueField : public juce::Label
{
public:
    ValueField();

    std::function<double()> readMs;                        ///< the current delay, ms
    std::function<void (double)> writeMs;                  ///< writes a delay, ms
    std::function<void (bool)> onGesture;                  ///< true begins a host gesture, false ends it
    std::function<juce::String (double)> formatValue;      ///< ms to the text shown in this unit
    std::function<double (double)> toMs;                   ///< a value in this unit to ms
    juce::String unitText;                                 ///< unit drawn at the right

    /** Shows the current delay, unless the user is typing in the field. */
    void refresh();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void applyTypedText();

    double lastDragY = 0.0;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueField)
};
