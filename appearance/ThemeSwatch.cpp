/*
 * Draws one role's colour plate and turns a mouse release on it into a click.
 */
#include "ThemeSwatch.h"

#include "Palette.h"

namespace
{
constexpr float cornerRadius = 3.0f;
constexpr juce::uint8 hoverOutlineAlpha = 230; // 0.9
constexpr juce::uint8 restingOutlineAlpha = 89; // 0.35
} // namespace

void ui::tema::Editor::Swatch::mouseUp (const juce::MouseEvent& event)
{
    // The release goes to the component that was pressed, wherever the pointer is by then, so
    // letting go outside abandons the click.
    if (onClick != nullptr && getLocalBounds().toFloat().contains (event.position))
        onClick();
}

void ui::tema::Editor::Swatch::paint (juce::Graphics& g)
{
    // The one-pixel inset leaves room for the outline's outer half.
    const juce::Rectangle<float> plate (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0),
                                        (float) juce::jmax (getHeight() - 2, 0));

    g.setColour (colour);
    g.fillRoundedRectangle (plate, cornerRadius);
    g.setColour (currentPalette.texto.withAlpha (isMouseOver() ? hoverOutlineAlpha : restingOutlineAlpha));
    g.drawRoundedRectangle (plate, cornerRadius, 1.0f);
}
