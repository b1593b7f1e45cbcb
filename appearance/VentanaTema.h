#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace fam
{
/**
    The theme window: a small always-on-top window with the native title bar and a close button
    that shows a theme editor beside the plug-in window. It does not own its content. Every 250 ms
    its background takes the colour of the content's panel, so that the window's edges follow a
    live palette. Message thread only.
*/
class VentanaTema : public juce::DocumentWindow, public juce::Timer
{
public:
    /** Shows content at 440 x 300 in a new window placed beside the anchor's window and titled
        after the plug-in whose window holds the anchor ("Orvalcanto" when there is none).
        onCloseToUse runs when the user closes the window. */
    VentanaTema (juce::Component& content, juce::Component& anchor, std::function<void()> onCloseToUse);

    /** Called when the user closes the window; the window does nothing more itself. */
    std::function<void()> onClose;

    void closeButtonPressed() override;

    /** Moves the window beside the anchor's top-level window, inside the usable area of the
        display that holds most of it (see placementBeside). */
    void placeBeside (juce::Component& anchor);

    /** Takes the colour of the content's pixel at (14, half its height), which lies on the
        theme editor's panel, as the window's background when it is opaque and has changed. */
    void matchContentBackground();

    /** Runs matchContentBackground. */
    void timerCallback() override;
};
} // namespace fam
