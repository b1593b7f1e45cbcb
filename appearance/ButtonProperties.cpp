/*
 * Stores drawing hints in a button's own property set, so they work on any juce::Button without a
 * subclass.
 */
#include "ButtonProperties.h"

namespace ui
{
bool isDotToggle (const juce::Button& button)
{
    return button.getClickingTogglesState()
        || static_cast<bool> (button.getProperties().getWithDefault (dotProperty, false));
}

void setCaptionColour (juce::Button& button, juce::Colour colour)
{
    button.getProperties().set (colourProperty, juce::String::toHexString (static_cast<int> (colour.getARGB())));
}

std::optional<juce::Colour> captionColour (const juce::Button& button)
{
    const auto* value = button.getProperties().getVarPointer (colourProperty);

    if (value == nullptr)
        return std::nullopt;

    // The signed 32-bit result keeps the bit pattern, so "ff3cc8b4" comes back as 0xFF3CC8B4.
    return juce::Colour (static_cast<juce::uint32> (value->toString().getHexValue32()));
}
} // namespace ui
