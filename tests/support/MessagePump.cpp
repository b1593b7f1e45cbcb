#include "MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's own message-loop step (juce_events, defined per platform). The modal run loop that
    // would wrap it is compiled out of plug-in builds.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace zela::test
{

void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (1);
    }
    while (juce::Time::getMillisecondCounter() < end);
}

} // namespace zela::test
