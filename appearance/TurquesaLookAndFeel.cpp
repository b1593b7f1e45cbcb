/*
 * Paints buttons, combo boxes and tooltips in the palette's colours and supplies framework colours
 * for the parts it does not draw itself. The palette reaches the screen by two routes: the drawing
 * methods read currentPalette whenever they run, while applyPaletteColours copies it into colour
 * ids that keep their values until it is called again. A button is painted in two passes,
 * background and then text, and drawButtonText chooses between the dot and the plain layout by the
 * button's properties.
 */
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

// How an entry's colour is made from its role: unchanged, replaced by full transparency, or
// brightened by 0.2.
enum class Shade { role, transparent, brightened };

struct ColourEntry
{
    int colourId;
    RoleIndex role; // not used for Shade::transparent
    Shade shade = Shade::role;
};

// The framework colours that follow the palette, for the parts LookAndFeel_V4 draws itself.
const ColourEntry colourTable[] {
    { juce::ResizableWindow::backgroundColourId, RoleIndex::fondo },
    { juce::TextButton::buttonColourId, RoleIndex::placa },
    { juce::TextButton::textColourOffId, RoleIndex::texto },
    { juce::TextButton::textColourOnId, RoleIndex::texto },
    { juce::ComboBox::backgroundColourId, RoleIndex::placa },
    { juce::ComboBox::textColourId, RoleIndex::texto },
    { juce::ComboBox::outlineColourId, RoleIndex::placa, Shade::transparent },
    { juce::ComboBox::arrowColourId, RoleIndex::rotulos },
    { juce::PopupMenu::backgroundColourId, RoleIndex::panel },
    { juce::PopupMenu::textColourId, RoleIndex::texto },
    { juce::PopupMenu::highlightedBackgroundColourId, RoleIndex::placa },
    { juce::PopupMenu::highlightedTextColourId, RoleIndex::acento },
    { juce::TextEditor::backgroundColourId, RoleIndex::placa },
    { juce::TextEditor::textColourId, RoleIndex::texto },
    { juce::TextEditor::outlineColourId, RoleIndex::placa, Shade::transparent },
    { juce::TextEditor::focusedOutlineColourId, RoleIndex::acento },
    { juce::CaretComponent::caretColourId, RoleIndex::acento },
    { juce::ScrollBar::thumbColourId, RoleIndex::placa, Shade::brightened },
    { juce::TooltipWindow::backgroundColourId, RoleIndex::placa },
    { juce::TooltipWindow::textColourId, RoleIndex::texto },
    { juce::AlertWindow::backgroundColourId, RoleIndex::panel },
    { juce::AlertWindow::textColourId, RoleIndex::texto },
    { juce::AlertWindow::outlineColourId, RoleIndex::placa },
    { juce::Label::textColourId, RoleIndex::texto }
};

// On when it toggles itself or is a dot toggle; a plain button set on from code stays inactive.
bool isActive (const juce::Button& button)
{
    return button.getToggleState() && isDotToggle (button);
}
} // namespace

TurquesaLookAndFeel::TurquesaLookAndFeel()
{
    // Filling the table here gives framework-drawn parts the palette's colours before any theme
    // change.
    applyPaletteColours();
}

void TurquesaLookAndFeel::applyPaletteColours()
{
    for (const auto& entry : colourTable)
    {
        const auto colour = currentPalette[entry.role];
        setColour (entry.colourId, entry.shade == Shade::transparent ? juce::Colour (0x00000000u)
                                 : entry.shade == Shade::brightened  ? colour.brighter (0.2f)
                                                                     : colour);
    }
}

void TurquesaLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool isMouseOverButton, bool isButtonDown)
{
    // The plate is inset by one pixel on each side; a button narrower than 2 pixels gives width 0,
    // not a negative one.
    const auto w = static_cast<float> (juce::jmax (button.getWidth() - 2, 0));
    const auto h = static_cast<float> (juce::jmax (button.getHeight() - 2, 0));
    const auto active = isActive (button);

    // An active button's plate is moved a fifth of the way from placa towards acento.
    auto plate = active ? currentPalette.placa.interpolatedWith (currentPalette.acento, 0.2f)
                        : currentPalette.placa;

    // This follows the choice of plate, so hovering or pressing lightens active and inactive
    // buttons alike.
    if (isMouseOverButton || isButtonDown)
        plate = plate.brighter (0.12f);

    g.setColour (plate);
    g.fillRoundedRectangle (1.0f, 1.0f, w, h, cornerRadius);

    if (active)
    {
        g.setColour (currentPalette.acento.withAlpha (static_cast<juce::uint8> (0x66)));
        // The line is one pixel thick, so it is drawn half a pixel further in. For a button 84
        // wide, w is 82 and the line's centre runs from 1.5 to 82.5, which covers 1 to 83, exactly
        // the plate's extent.
        g.drawRoundedRectangle (1.5f, 1.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f),
                                cornerRadius, 1.0f);
    }
}

juce::Font TurquesaLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    const auto text = button.getButtonText();
    // A lone symbol such as "+" gets the larger size; a single letter or a longer caption gets the
    // small one. The height argument plays no part.
    const auto singleSymbol = text.length() == 1 && ! isAlphabetic (text[0]);
    return boldFont (singleSymbol ? 15.0f : 11.0f);
}

void TurquesaLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                          bool isMouseOverButton, bool)
{
    // The font has to be set before the branch, because drawDotToggleText measures the caption
    // with the context's current font.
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
    // For a button 84 wide and a caption of 40, x0 is 42 - 26 = 16 and the caption runs from 28 to
    // 68, with 16 free on both sides. The cap on tw is 64 there, so a long caption leaves the dot
    // at 4.
    const auto x0 = static_cast<float> (width / 2) - (tw + dotSize + dotGap) * 0.5f;

    g.setColour (on ? currentPalette.acento : currentPalette.placa.brighter (0.35f));
    // The 3 is half of dotSize, which centres the dot vertically.
    g.fillEllipse (x0, static_cast<float> (height / 2) - 3.0f, dotSize, dotSize);

    const auto tx = juce::jmin (static_cast<int> (x0 + dotSize + dotGap), width);
    // An off toggle's caption is slightly faded and reaches full strength under the mouse; when
    // on, it is always at full strength.
    const auto dimmed = ! on && ! isMouseOverButton;
    g.setColour (dimmed ? currentPalette.texto.withAlpha (static_cast<juce::uint8> (0xCC)) : currentPalette.texto);
    // A caption wider than its space is squeezed to as little as 0.7 of its width before it is
    // shortened.
    g.drawFittedText (caption, { tx, 0, juce::jmax (width - tx - 4, 0), height },
                      juce::Justification::centredLeft, 1, 0.7f);
}

void TurquesaLookAndFeel::drawPlainText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton)
{
    // A colour set on the button itself takes precedence over the palette's text colour.
    auto colour = captionColour (button).value_or (currentPalette.texto);

    // withAlpha replaces the alpha, so away from the mouse a caption colour's own transparency is
    // not kept.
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

    // The arrow is placed from the box's width and not from the button rectangle passed in. It
    // spans width - 16 to width - 8.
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
    // The label ends at width - 18, two pixels short of the arrow that drawComboBox paints.
    label.setBounds (6, 0, box.getWidth() - 24, box.getHeight());
    label.setFont (getComboBoxFont (box));
}

void TurquesaLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (currentPalette.placa);
    g.setColour (currentPalette.texto);
    g.setFont (plainFont (13.0f));
    // The text keeps 8 pixels free at the sides and 4 above and below, and is fitted into at most
    // four lines.
    g.drawFittedText (text, { 8, 4, juce::jmax (width - 16, 0), juce::jmax (height - 8, 0) },
                      juce::Justification::centredLeft, 4);
}
} // namespace ui
