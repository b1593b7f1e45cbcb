#pragma once

#include <juce_graphics/juce_graphics.h>

/** The plug-in window's fixed logical canvas. Every rectangle is in the coordinates of the
    window's content, which is always this size and is scaled uniformly to the window. */
namespace layout
{
constexpr int canvasWidth = 560;
constexpr int canvasHeight = 300;
constexpr double aspectRatio = (double) canvasWidth / (double) canvasHeight;

constexpr int minWidth = 448, minHeight = 240;
constexpr int maxWidth = 1120, maxHeight = 600;

inline const juce::Rectangle<int> headerArea { 0, 0, 560, 44 };
inline const juce::Rectangle<int> delayArea { 16, 52, 180, 196 };
inline const juce::Rectangle<int> alignArea { 212, 52, 176, 196 };
inline const juce::Rectangle<int> meterArea { 404, 52, 140, 196 };
inline const juce::Rectangle<int> footerArea { 0, 256, 560, 44 };

/** The align panel's status line: up to four lines of text, clear of the link button and UNDO
    below it. */
inline const juce::Rectangle<int> statusArea { 212, 170, 176, 54 };

/** What the poll repaints of the align panel: from the progress bar down to the panel's bottom,
    so that the bar follows a listen smoothly. */
inline const juce::Rectangle<int> alignRefreshArea { 212, 102, 176, 146 };

/** The opacity of a control or reading that does nothing in the present state. */
constexpr float dimmedAlpha = 0.35f;

/** Full opacity for what is active, dimmedAlpha for what is not. */
constexpr float alphaFor (bool active) { return active ? 1.0f : dimmedAlpha; }
} // namespace layout
