#pragma once

#include <juce_events/juce_events.h>

namespace zela::fuzz
{
/** Starts JUCE's message side once for the process and leaves it running to the end: shut down
    from a static destructor, it would free objects that JUCE's own statics have freed already. */
inline void startJuceGui()
{
    static const bool started = (juce::initialiseJuce_GUI(), true);
    juce::ignoreUnused (started);
}
} // namespace zela::fuzz
