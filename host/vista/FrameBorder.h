#pragma once

#include <juce_graphics/juce_graphics.h>

namespace gratis
{
/** The colour of a panel's border on the given background: 20 % darker on a bright background,
    20 % closer to white on a dark one (perceived brightness above or below one half). Alpha is kept. */
juce::Colour borderColourFor (juce::Colour background);
} // namespace gratis
