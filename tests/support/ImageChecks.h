#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

/** Writes the image as <folder>/<name>.png, enlarged by a whole factor, for people to look at. */
void saveReviewImage (const juce::Image& image, const juce::File& folder, const juce::String& name, int magnification);

/** The most opaque pixel of the area: where a glyph covers its pixel completely. */
juce::Colour strongestPixel (const juce::Image& image, juce::Rectangle<int> area);

/** The pixel of the area that differs most from an opaque background: where text covers it completely. */
juce::Colour mostDifferentPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background);

/** True when some pixel of the area has every channel within tolerance of the colour. */
bool containsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 3);

/** The share of pixels (0 to 1) where some channel of two pictures of one size differs by more than the tolerance. */
double shareOfPixelsDiffering (const juce::Image& a, const juce::Image& b, int tolerance);

/** Succeeds when every channel of actual is within tolerance of expected. */
::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 3);
