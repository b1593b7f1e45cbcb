#pragma once

#include "ThemeEditor.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The theme editor's colour picker, 260 x 300: colour preview, editable value, sliders and
    colour space, no alpha. Every change it hears of itself goes to onColourChanged, opaque. */
class ui::tema::Editor::LivePicker : public juce::ColourSelector, private juce::ChangeListener
{
public:
    /** Shows the given colour, without announcing it. */
    explicit LivePicker (juce::Colour initial);
    ~LivePicker() override;

    /** Called with each colour picked, alpha forced to 0xFF. */
    std::function<void (juce::Colour)> onColourChanged;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
};
