/*
 * Derives a border colour by moving the background's channels one fifth towards black or white.
 */
#include "FrameBorder.h"

namespace gratis
{
juce::Colour borderColourFor (juce::Colour background)
{
    const auto r = background.getRed() / 255.0;
    const auto g = background.getGreen() / 255.0;
    const auto b = background.getBlue() / 255.0;
    // The weights add up to 1, so a grey keeps its own level: 128 / 255 counts as bright.
    const auto bright = std::sqrt (0.241 * r * r + 0.691 * g * g + 0.068 * b * b) > 0.5;

    const auto shade = [bright] (juce::uint8 channel) {
        const auto c = static_cast<double> (channel);
        // On bright, 200 becomes 160; on dark, 50 becomes 91.
        return static_cast<juce::uint8> (bright ? c * 0.8 : 255.0 - (255.0 - c) * 0.8);
    };

    return juce::Colour (shade (background.getRed()), shade (background.getGreen()), shade (background.getBlue()),
                         background.getAlpha());
}
} // namespace gratis
