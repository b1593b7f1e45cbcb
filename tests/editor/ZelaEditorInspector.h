#pragma once

#include "ZelaEditor.h"

/** The tests' way to the window's controls. */
struct ZelaEditorInspector
{
    ZelaEditor& editor;

    juce::Component& body() const                { return editor.body; }
    ui::TipsWindow& tipsWindow() const           { return editor.tipsWindow; }
    juce::TextButton& tipsButton() const         { return editor.tipsButton; }
    ui::ClickZone& aboutZone() const             { return editor.aboutZone; }
    ValueField& samplesField() const             { return editor.samplesField; }
    ValueField& msField() const                  { return editor.msField; }
    ValueField& cmField() const                  { return editor.cmField; }
    juce::TextButton& polarityButton() const     { return editor.polarityButton; }
    juce::TextButton& phaseButton() const        { return editor.phaseButton; }
    ValueField& phaseFrequencyField() const      { return editor.phaseFrequencyField; }
    juce::TextButton& alignButton() const        { return editor.alignButton; }
    juce::TextButton& undoButton() const         { return editor.undoButton; }
    juce::TextButton& languageButton() const     { return editor.languageButton; }
    juce::ComboBox& bandBox() const              { return editor.bandBox; }
    juce::TextButton& trackButton() const        { return editor.trackButton; }
    juce::TextButton& sumButton() const          { return editor.sumButton; }
    juce::TextButton& originalButton() const     { return editor.originalButton; }
    juce::TextButton& correctedButton() const    { return editor.correctedButton; }
    juce::TextButton& linkButton() const         { return editor.linkButton; }
    juce::PopupMenu linkMenu() const             { return editor.linkMenu(); }
    std::vector<juce::Component*> trackControls() const { return editor.trackControls(); }
};
