#pragma once

#include "AlignResult.h"

#include <juce_graphics/juce_graphics.h>

/** The result line of an applied alignment, in the language in force: the signed delay in ms
    with two decimals, the polarity word and, on a second line, the phase stage's frequency in
    whole Hz when the result turns the phase, then the confidence word (high only for quality 2). */
juce::String alignResultText (const zela::AlignResult& result, double sampleRate);

/** The status line of a listen that changed nothing: no reference to listen to, the linked
    reference gone during the listen, or no clear match. */
juce::String noMatchText (zela::NoMatchReason reason);

/** Where a linked track's listen took its reference from: the sidechain (group 0), or a group and,
    when the host named it, the reference's track, cut short to fit the status area. */
juce::String listenedReferenceText (int group, const juce::String& trackName);

/** The status line of a group's reference after a group ALIGN (group 1 to 4 for A to D): a track
    that left first, then the tracks aligned, then those without a clear match, at most two of
    these so that it fits the status area; or that no track is linked to the group. */
juce::String groupOutcomeText (int aligned, int withoutMatch, int left, int group);

/** The text with every line wider than width in the font broken after its last middle-dot
    separators until it fits or has none left, so that a long line wraps between its parts
    rather than inside one. */
juce::String breakAtSeparators (const juce::String& text, const juce::Font& font, float width);
