#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace ui
{
/** Button property that asks for the dot-toggle drawing (a round lamp before the caption). */
constexpr auto dotProperty = "dot";

/** Button property holding the caption colour as hexadecimal ARGB text ("ff3cc8b4"). */
constexpr auto colourProperty = "colour";

/** True when the button is drawn as a dot toggle: it toggles itself on click, or its "dot"
    property is true. */
bool isDotToggle (const juce::Button& button);

/** Sets the button's "colour" property: lower-case hexadecimal ARGB without leading zeros. */
void setCaptionColour (juce::Button& button, juce::Colour colour);

/** The colour in the button's "colour" property, or nothing when it has none. */
std::optional<juce::Colour> captionColour (const juce::Button& button);
} // namespace ui
