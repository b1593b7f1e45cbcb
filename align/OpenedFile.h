#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace zela::align
{

/** The system's reason for the last failed call (errno), in lower case: "permission denied". */
juce::String systemReason (int errorNumber);

/**
    A file opened for reading by its name's bytes, so that names that are not UTF-8 work too.
    JUCE reaches it through /proc/self/fd, whatever its name.
*/
class OpenedFile
{
public:
    /** The file, or null with why it cannot be read ("no such file", "is a folder, not an audio
        file", or the system's reason). */
    static std::unique_ptr<OpenedFile> open (const std::string& path, juce::String& reason);

    ~OpenedFile();
    OpenedFile (const OpenedFile&) = delete;
    OpenedFile& operator= (const OpenedFile&) = delete;

    /** A path to the open file that JUCE can use. */
    juce::File viaDescriptor() const;

    int getDescriptor() const noexcept { return descriptor; }

    /** The file's identity (device and inode), to recognise it under another name. */
    std::pair<juce::uint64, juce::uint64> getIdentity() const noexcept { return identity; }

private:
    OpenedFile (int descriptor, std::pair<juce::uint64, juce::uint64> identity);

    int descriptor;
    std::pair<juce::uint64, juce::uint64> identity;
};

} // namespace zela::align
