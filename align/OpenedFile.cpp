#include "OpenedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zela::align
{

juce::String systemReason (int errorNumber)
{
    auto reason = juce::String (std::strerror (errorNumber));
    return reason.substring (0, 1).toLowerCase() + reason.substring (1);
}

std::unique_ptr<OpenedFile> OpenedFile::open (const std::string& path, juce::String& reason)
{
    struct stat info {};

    if (::stat (path.c_str(), &info) != 0)
    {
        reason = errno == ENOENT ? juce::String ("no such file") : systemReason (errno);
        return nullptr;
    }

    if (S_ISDIR (info.st_mode))
    {
        reason = "is a folder, not an audio file";
        return nullptr;
    }

    const int descriptor = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);

    if (descriptor < 0)
    {
        reason = systemReason (errno);
        return nullptr;
    }

    return std::unique_ptr<OpenedFile> (new OpenedFile (descriptor, { (juce::uint64) info.st_dev, (juce::uint64) info.st_ino }));
}

OpenedFile::OpenedFile (int d, std::pair<juce::uint64, juce::uint64> i) : descriptor (d), identity (i) {}

OpenedFile::~OpenedFile()
{
    ::close (descriptor);
}

juce::File OpenedFile::viaDescriptor() const
{
    return juce::File ("/proc/self/fd/" + juce::String (descriptor));
}

} // namespace zela::align
