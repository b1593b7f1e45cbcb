#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
/** Draws the framework's buttons, combo boxes, pop-up menus, tooltips, text editors and labels
    flat and rounded in the current palette. The overridden drawings read the palette at paint
    time; everything left to LookAndFeel_V4 follows the colour table that applyPaletteColours
    fills. Buttons honour the "dot" and "colour" properties (see ButtonProperties.h). Detach it
    from every component before destroying it. */
class TurquesaLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TurquesaLookAndFeel();

    /** Rewrites the colour table from the current palette. Callers then send a look-and-feel
        change to their components so that framework-drawn parts pick it up. */
    void applyPaletteColours();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool isMouseOverButton, bool isButtonDown) override;

    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    void drawDotToggleText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton);
    void drawPlainText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton);
};
} // namespace ui
