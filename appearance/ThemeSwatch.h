#pragma once

#include "ThemeEditor.h"

/** One role's colour in the theme editor: a rounded colour plate that calls onClick when a
    click ends on it. Its outline brightens when the mouse is over it at paint time. */
class ui::tema::Editor::Swatch : public juce::Component
{
public:
    /** The colour shown. */
    juce::Colour colour;

    /** Called on a mouse-up inside the swatch. */
    std::function<void()> onClick;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
};
