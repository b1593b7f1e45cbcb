#pragma once

#include <juce_graphics/juce_graphics.h>

/** The theme editor's panel is at most this size; the theme window shows an editor of exactly
    this size, which the panel fills. */
constexpr int themePanelWidth = 440;
constexpr int themePanelHeight = 300;

/** Where the panel of a theme editor of editorSize lies when it has been dragged by shift from
    its home, 10 pixels in from the editor's bottom-right corner. However far it is dragged, the
    panel stays inside the editor. */
juce::Rectangle<int> themePanelBounds (juce::Point<int> editorSize, juce::Point<int> shift);

/** The shift that themePanelBounds actually applies: shift without the part that the editor's
    edges swallow. A drag that starts from it moves the panel with the first pixel the mouse moves. */
juce::Point<int> effectivePanelShift (juce::Point<int> editorSize, juce::Point<int> shift);
