#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
/** The component ID of the tips switch, whose own tip shows even while tips are off. */
constexpr auto tipsSwitchId = "turquesa.tips";

/** A tooltip window that stays silent while tips are switched off, except over the tips switch
    itself, so that the way back stays discoverable. */
class TipsWindow : public juce::TooltipWindow
{
public:
    using juce::TooltipWindow::TooltipWindow;

    /** Answers whether tips are on; when unset, they are. */
    std::function<bool()> tipsEnabled;

    juce::String getTipFor (juce::Component&) override;
};
} // namespace ui
