#include "TurquesaLookAndFeel.h"

#include "Alphabetic.h"
#include "ButtonProperties.h"
#include "Fonts.h"
#include "Palette.h"

namespace ui
{
namespace
{
constexpr float cornerRadius = 4.0f;
constexpr float dotSize = 6.0f;
constexpr float dotGap = 6.0f;

// On when it toggles itself or is a dot toggle; a plain button set on from code stays inactive.
bool isActive (const juce::Button& button)
{
    return button.getToggleState() && isDotToggle (button);
}
} // namespace

TurquesaLookAndFeel::TurquesaLookAndFeel()
{
    applyPaletteColours();
}

void TurquesaLookAndFeel::applyPaletteColours()
{
    const auto& p = currentPalette;
    const auto none = juce::Colour (0x00000000u);

    setColour (juce::ResizableWindow::backgroundColourId, p.fondo);
    setColour (juce::TextButton::buttonColourId, p.placa);
    setColour (juce::TextButton::textColourOffId, p.texto);
    setColour (juce::TextButton::textColourOnId, p.texto);
    setColour (juce::ComboBox::backgroundColourId, p.placa);
    setColour (juce::ComboBox::textColourId, p.texto);
    setColour (juce::ComboBox::outlineColourId, none);
    setColour (juce::ComboBox::arrowColourId, p.rotulos);
    setColour (juce::PopupMenu::backgroundColourId, p.panel);
    setColour (juce::PopupMenu::textColourId, p.texto);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.placa);
    setColour (juce::PopupMenu::highlightedTextColourId, p.acento);
    setColour (juce::TextEditor::backgroundColourId, p.placa);
    setColour (juce::TextEditor::textColourId, p.texto);
    setColour (juce::TextEditor::outlineColourId, none);
    setColour (juce::TextEditor::focusedOutlineColourId, p.acento);
    setColour (juce::CaretComponent::caretColourId, p.acento);
    setColour (juce::ScrollBar::thumbColourId, p.placa.brighter (0.2f));
    setColour (juce::TooltipWindow::backgroundColourId, p.placa);
    setColour (juce::TooltipWindow::textColourId, p.texto);
    setColour (juce::AlertWindow::backgroundColourId, p.panel);
    setColour (juce::AlertWindow::textColourId, p.texto);
    setColour (juce::AlertWindow::outlineColourId, p.placa);
    setColour (juce::Label::textColourId, p.texto);
}

void TurquesaLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool isMouseOverButton, bool isButtonDown)
{
    const auto w = static_cast<float> (juce::jmax (button.getWidth() - 2, 0));
    const auto h = static_cast<float> (juce::jmax (button.getHeight() - 2, 0));
    const auto active = isActive (button);

    auto plate = active ? currentPalette.placa.interpolatedWith (currentPalette.acento, 0.2f)
                        : currentPalette.placa;

    if (isMouseOverButton || isButtonDown)
        plate = plate.brighter (0.12f);

    g.setColour (plate);
    g.fillRoundedRectangle (1.0f, 1.0f, w, h, cornerRadius);

    if (active)
    {
        g.setColour (currentPalette.acento.withAlpha (static_cast<juce::uint8> (0x66)));
        g.drawRoundedRectangle (1.5f, 1.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f),
                                cornerRadius, 1.0f);
    }
}

juce::Font TurquesaLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    const auto text = button.getButtonText();
    const auto singleSymbol = text.length() == 1 && ! isAlphabetic (text[0]);
    return boldFont (singleSymbol ? 15.0f : 11.0f);
}

void TurquesaLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                          bool isMouseOverButton, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));

    if (isDotToggle (button))
        drawDotToggleText (g, button, isMouseOverButton);
    else
        drawPlainText (g, button, isMouseOverButton);
}

void TurquesaLookAndFeel::drawDotToggleText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto caption = button.getButtonText();
    const auto on = button.getToggleState();

    // The dot and the caption are centred together.
    const auto tw = juce::jmin (textWidth (g.getCurrentFont(), caption),
                                static_cast<float> (width) - dotSize - 14.0f);
    const auto x0 = static_cast<float> (width / 2) - (tw + dotSize + dotGap) * 0.5f;

    g.setColour (on ? currentPalette.acento : currentPalette.placa.brighter (0.35f));
    g.fillEllipse (x0, static_cast<float> (height / 2) - 3.0f, dotSize, dotSize);

    const auto tx = juce::jmin (static_cast<int> (x0 + dotSize + dotGap), width);
    const auto dimmed = ! on && ! isMouseOverButton;
    g.setColour (dimmed ? currentPalette.texto.withAlpha (static_cast<juce::uint8> (0xCC)) : currentPalette.texto);
    g.drawFittedText (caption, { tx, 0, juce::jmax (width - tx - 4, 0), height },
                      juce::Justification::centredLeft, 1, 0.7f);
}

void TurquesaLookAndFeel::drawPlainText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton)
{
    auto colour = captionColour (button).value_or (currentPalette.texto);

    if (! isMouseOverButton)
        colour = colour.withAlpha (static_cast<juce::uint8> (0xD9));

    g.setColour (colour);
    g.drawText (button.getButtonText(), button.getLocalBounds().toFloat(), juce::Justification::centred, false);
}

juce::Font TurquesaLookAndFeel::getPopupMenuFont()
{
    return boldFont (13.0f);
}

void TurquesaLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                        int, int, int, int, juce::ComboBox&)
{
    g.setColour (currentPalette.placa);
    g.fillRoundedRectangle (1.0f, 1.0f, static_cast<float> (juce::jmax (width - 2, 0)),
                            static_cast<float> (juce::jmax (height - 2, 0)), cornerRadius);

    const auto cx = static_cast<float> (width - 12);
    const auto cy = static_cast<float> (height) * 0.5f;
    juce::Path arrow;
    arrow.addTriangle (cx - 4.0f, cy - 2.0f, cx + 4.0f, cy - 2.0f, cx, cy + 3.0f);
    g.setColour (currentPalette.rotulos);
    g.fillPath (arrow);
}

juce::Font TurquesaLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return boldFont (12.0f);
}

void TurquesaLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (6, 0, box.getWidth() - 24, box.getHeight());
    label.setFont (getComboBoxFont (box));
}

void TurquesaLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (currentPalette.placa);
    g.setColour (currentPalette.texto);
    g.setFont (plainFont (13.0f));
    g.drawFittedText (text, { 8, 4, juce::jmax (width - 16, 0), juce::jmax (height - 8, 0) },
                      juce::Justification::centredLeft, 4);
}
} // namespace ui
