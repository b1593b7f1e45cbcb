#pragma once

#include <juce_core/juce_core.h>

namespace zela::align
{

/**
    While it lives, a file being written is removed if the process is stopped by SIGINT or SIGTERM:
    the handler unlinks the path prepared here beforehand (the only thing it does, as a signal
    handler must) and then lets the signal take its default course. One file at a time.
*/
class InterruptCleanup
{
public:
    explicit InterruptCleanup (const juce::File& fileBeingWritten);
    ~InterruptCleanup();

    InterruptCleanup (const InterruptCleanup&) = delete;
    InterruptCleanup& operator= (const InterruptCleanup&) = delete;
};

} // namespace zela::align
