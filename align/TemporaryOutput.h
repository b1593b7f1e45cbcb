#pragma once

#include "InterruptCleanup.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string>

namespace zela::align
{

/**
    A new file beside a destination (a path as bytes), written through a juce::OutputStream on
    its descriptor, that replaces the destination, as rename does, only when complete. Removed
    when dropped unfinished, and also when the process is stopped by a signal while it exists.
*/
class TemporaryOutput
{
public:
    /** Creates the file, or nothing with the system's reason. */
    static std::unique_ptr<TemporaryOutput> create (const std::string& destination, juce::String& reason);

    ~TemporaryOutput();
    TemporaryOutput (const TemporaryOutput&) = delete;
    TemporaryOutput& operator= (const TemporaryOutput&) = delete;

    juce::OutputStream& stream() noexcept { return *output; }

    /** The system's reason for the first failed write, or nothing. */
    juce::String writeFailure() const;

    /** Flushes and closes the file and renames it onto the destination; false with the reason. */
    bool replaceDestination (juce::String& reason);

private:
    TemporaryOutput (std::string path, std::string destination);

    std::string path, destination;
    int descriptor = -1, openError = 0;
    std::unique_ptr<juce::OutputStream> output;
    std::optional<InterruptCleanup> removedIfInterrupted;
    bool renamed = false;
};

} // namespace zela::align
