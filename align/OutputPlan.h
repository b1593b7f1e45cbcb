#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace zela::align
{

/** Where each aligned track goes, or why the write directory is refused. */
struct OutputPlan
{
    juce::Array<juce::File> destinations;   ///< one per track, in the tracks' order
    juce::String error;
};

/**
    Puts every track under its own file name inside writeDir. Refuses a directory that is a file,
    a destination that is one of the inputs (the reference included), and two tracks that would
    land on the same destination.
*/
OutputPlan planOutputs (const juce::File& writeDir, const juce::Array<juce::File>& tracks, const juce::File& reference);

} // namespace zela::align
