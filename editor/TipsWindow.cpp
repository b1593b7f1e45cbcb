/*
 * Filters tips at lookup: while they are off, a component other than the switch yields empty text,
 * which shows nothing.
 */
#include "TipsWindow.h"

namespace ui
{
juce::String TipsWindow::getTipFor (juce::Component& component)
{
    const auto enabled = tipsEnabled == nullptr || tipsEnabled();

    if (! enabled && component.getComponentID() != tipsSwitchId)
        return {};

    return juce::TooltipWindow::getTipFor (component);
}
} // namespace ui
