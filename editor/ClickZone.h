#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
/** An invisible clickable area with a tip. A click counts only when the button is released
    inside the zone. */
class ClickZone : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** Called on a click; it may delete the zone. */
    std::function<void()> onClick;

    void mouseUp (const juce::MouseEvent&) override;
};
} // namespace ui
