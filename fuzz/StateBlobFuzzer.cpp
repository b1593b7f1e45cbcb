// The plug-in state blob a host hands back: any bytes load without harm, and whatever state results
// is saved and loaded again unchanged (the same state comes back).

#include "JuceGui.h"
#include "ZelaProcessor.h"

#include <cstdio>
#include <cstdlib>

namespace
{
juce::MemoryBlock savedState (ZelaProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}
/** The XML text of a saved state (binary XML container: 8 bytes of header, a final zero). */
juce::String xmlText (const juce::MemoryBlock& state)
{
    return state.getSize() > 9 ? juce::String::fromUTF8 (static_cast<const char*> (state.getData()) + 8, (int) state.getSize() - 9)
                               : juce::String();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    zela::fuzz::startJuceGui();

    // One instance for the run, as a host keeps a plug-in and loads state after state into it;
    // never destroyed, like JUCE itself here (see JuceGui.h).
    static auto& processor = *new ZelaProcessor();
    processor.setStateInformation (data, (int) size);
    const auto first = savedState (processor);

    processor.setStateInformation (first.getData(), (int) first.getSize());
    const auto second = savedState (processor);

    if (first != second)
    {
        std::fprintf (stderr, "State changed on a second load:\n%s\n%s\n", xmlText (first).toRawUTF8(), xmlText (second).toRawUTF8());
        std::abort();
    }
    return 0;
}
