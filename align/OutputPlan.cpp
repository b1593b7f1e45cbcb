#include "OutputPlan.h"

namespace zela::align
{
namespace
{
    /** The path with symbolic links resolved, so that two spellings of one file compare equal. */
    juce::String canonicalPath (const juce::File& file)
    {
        const auto folder = file.getParentDirectory().getLinkedTarget();
        return folder.getChildFile (file.getFileName()).getLinkedTarget().getFullPathName();
    }

    bool sameFile (const juce::File& a, const juce::File& b)
    {
        return canonicalPath (a) == canonicalPath (b);
    }

    OutputPlan refusal (const juce::String& message)
    {
        return { {}, message };
    }
}

OutputPlan planOutputs (const juce::File& writeDir, const juce::Array<juce::File>& tracks, const juce::File& reference)
{
    if (writeDir.existsAsFile())
        return refusal ("the write directory '" + writeDir.getFullPathName() + "' is a file");

    juce::Array<juce::File> inputs (tracks);
    inputs.add (reference);
    OutputPlan plan;

    for (const auto& track : tracks)
    {
        const auto destination = writeDir.getChildFile (track.getFileName());

        for (const auto& input : inputs)
            if (sameFile (destination, input))
                return refusal ("refusing to write into '" + writeDir.getFullPathName() + "': '"
                                + destination.getFullPathName() + "' is an input file");

        for (const auto& earlier : plan.destinations)
            if (sameFile (destination, earlier))
                return refusal ("two tracks would both be written to '" + destination.getFullPathName() + "'");

        plan.destinations.add (destination);
    }

    return plan;
}

} // namespace zela::align
