#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

namespace zela::align
{

/** A file's device and inode: the same file under any name. */
using FileIdentity = std::pair<juce::uint64, juce::uint64>;

/** Where each aligned track goes (paths as bytes), or every reason the outputs cannot be written. */
struct OutputPlan
{
    std::vector<std::string> destinations;   ///< one per track, in the tracks' order
    juce::StringArray errors;
};

/**
    Puts every track under its own file name inside writeDir, and makes sure before anything is
    analysed that each output can be created: the folder is created if needed and a file is
    created in it and removed again. Refuses a folder that is a file, a destination that is one of
    the inputs (by identity, whatever its name), a destination that is a folder, and two tracks
    that would land on the same destination. Existing outputs of an earlier run are replaced
    later, as cp replaces them.
*/
OutputPlan planOutputs (const std::string& writeDir, const std::vector<std::string>& tracks,
                        const std::vector<FileIdentity>& inputs);

} // namespace zela::align
