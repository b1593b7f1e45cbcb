#pragma once

#include <juce_graphics/juce_graphics.h>

/** The letter of a link group, 1 to 4 for A to D (out of range clamped). */
juce::String groupLetter (int group);

/** A link in a few characters: the group's letter, followed by " · REF" for the group's reference
    ("A", "A · REF"); empty for no group. */
juce::String linkMark (int group, bool reference);
