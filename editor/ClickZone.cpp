/*
 * Turns a mouse release inside an invisible component into a call of its owner's callback.
 */
#include "ClickZone.h"

namespace ui
{
void ClickZone::mouseUp (const juce::MouseEvent& event)
{
    if (onClick == nullptr || ! getLocalBounds().contains (event.getPosition()))
        return;

    const auto callback = onClick; // survives the zone
    callback();
}
} // namespace ui
