// The layout and the drawing services that subclasses paint their content with.

#include "ReaperVista.h"

#include "FirstFitting.h"
#include "PanelLayout.h"

#include "ButtonProperties.h"
#include "Fonts.h"
#include "Palette.h"

namespace gratis
{
namespace
{
constexpr float naturalButtonHeight = 24.0f;
constexpr float nominalTextHeight = 9.0f;
} // namespace

// Asks the subclass for its view description and hands the panel layout a way to size buttons by
// index. Widths are normalised to text 9 units high: a label measuring 60 wide in a font 15 high
// counts as 60 * 9 / 15 = 36.
ViewLayout ReaperVista::computeLayout (juce::Rectangle<float> bounds)
{
    const PanelLayout layout (describeView(), [this] (int index) {
        const auto [width, fontHeight] = measureButton (buttonLabel (index));
        return width * nominalTextHeight / fontHeight;
    });

    return layout.compute (bounds);
}

std::pair<float, float> ReaperVista::measureButton (const juce::String& label)
{
    // The hidden button is shared state: the label and property set here are what drawButton later
    // paints, so drawButton has to measure first.
    hiddenButton.getProperties().set (ui::dotProperty, true);
    hiddenButton.setButtonText (label);

    const auto font = lookAndFeel.getTextButtonFont (hiddenButton, (int) naturalButtonHeight);
    return { textWidth (font, label) + 30.0f, font.getHeight() };
}

void ReaperVista::drawButton (juce::Graphics& g, juce::Rectangle<float>& r, const juce::String& label, bool on,
                              juce::Colour accentOverride)
{
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;

    const auto [measuredWidth, fontHeight] = measureButton (label);
    // The scale aims at text 9 units high, grows if the button would not fill the height, and
    // finally yields to the width. With a font 15 high, a measured width of 80 and r of 40 x 20, k
    // goes 0.6, 0.833, then 0.5.
    auto k = std::min (r.getHeight() / fontHeight, nominalTextHeight / fontHeight);
    k = std::max (k, r.getHeight() / naturalButtonHeight);
    k = std::min (k, r.getWidth() / measuredWidth);

    // r is changed for the caller too: it ends as the area really painted. At k = 0.5 in a height
    // of 20, the button is 12 high and starts 4 lower.
    const auto drawnHeight = std::min (k * naturalButtonHeight, r.getHeight());
    r = { r.getX(), r.getY() + (r.getHeight() - drawnHeight) / 2.0f, r.getWidth(), drawnHeight };

    hiddenButton.setToggleState (on, juce::dontSendNotification);
    // The button takes its size before scaling, at least 1 x 1, because the transform below
    // shrinks or enlarges it to r.
    hiddenButton.setBounds (0, 0, std::max (juce::roundToInt (r.getWidth() / k), 1),
                            std::max (juce::roundToInt (drawnHeight / k), 1));

    // The accent is swapped in the shared palette only until this function returns; a fully
    // transparent override means the palette's own accent.
    const juce::ScopedValueSetter<juce::Colour> accent (currentPalette.acento,
                                                        accentOverride.getAlpha() != 0 ? accentOverride : currentPalette.acento);
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (k).translated (r.getX(), r.getY()));
    lookAndFeel.drawButtonBackground (g, hiddenButton, juce::Colours::transparentBlack, false, false);
    lookAndFeel.drawButtonText (g, hiddenButton, false, false);
}

void ReaperVista::drawFirstFitting (juce::Graphics& g, const ViewLayout& layout, juce::Rectangle<float> r,
                                    const juce::StringArray& alternatives, juce::Colour colour, float size,
                                    juce::Justification justification)
{
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f || alternatives.isEmpty())
        return;

    const auto font = boldFont (size * layout.zoom);
    const auto chosen = firstFittingIndex (font, r.getWidth(), alternatives);

    g.setColour (colour);
    g.setFont (font);
    // If even the chosen text is too wide, it stays on one line and may be squeezed horizontally
    // down to 60 %.
    g.drawFittedText (alternatives[chosen], r.toNearestInt(), justification, 1, 0.6f);
}
} // namespace gratis
