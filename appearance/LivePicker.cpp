/*
 * A colour selector that listens to its own change messages and passes the picked colour on
 * through a callback.
 */
#include "LivePicker.h"

namespace
{
constexpr int sections = juce::ColourSelector::showColourAtTop | juce::ColourSelector::editableColour
                       | juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace;
constexpr int gapAtEdges = 4;
constexpr int width = 260, height = 300;
} // namespace

ui::tema::Editor::LivePicker::LivePicker (juce::Colour initial)
    : juce::ColourSelector (sections, gapAtEdges)
{
    // The initial colour is set silently and before the listener is added, so opening the picker
    // does not count as a pick.
    setCurrentColour (initial, juce::dontSendNotification);
    setSize (width, height);
    addChangeListener (this);
}

ui::tema::Editor::LivePicker::~LivePicker()
{
    removeChangeListener (this);
}

void ui::tema::Editor::LivePicker::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (onColourChanged != nullptr)
        onColourChanged (getCurrentColour().withAlpha ((juce::uint8) 0xff));
}
