#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Plays mouse gestures into a window through its native peer, as the operating system would,
    so that the framework's whole dispatch (hit testing, transforms, drag and double-click
    detection) takes part. Positions are in the coordinates of a component inside the window. */
class PointerDriver
{
public:
    /** window must be on the desktop; positions are taken in target's coordinates. */
    PointerDriver (juce::Component& window, juce::Component& target);

    void press (juce::Point<float> at, juce::ModifierKeys modifiers = {});
    void dragTo (juce::Point<float> at);
    void release();

    /** Press and release at one place. */
    void click (juce::Point<float> at);

    /** Two clicks in quick succession. Separate presses are always too far apart in time to
        count as one. */
    void doubleClick (juce::Point<float> at);

private:
    void send (juce::Point<float> at, juce::ModifierKeys modifiers);
    void pressAfter (int pauseMs, juce::Point<float> at, juce::ModifierKeys modifiers);

    juce::Component& window;
    juce::Component& target;
    juce::Point<float> position;
    juce::ModifierKeys held;
};
