#include "TemporaryOutput.h"

#include "OpenedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zela::align
{
namespace
{
    /** A juce::OutputStream on a file descriptor it does not own; it keeps the first write error. */
    class DescriptorOutputStream : public juce::OutputStream
    {
    public:
        explicit DescriptorOutputStream (int d) : descriptor (d) {}

        void flush() override {}
        juce::int64 getPosition() override { return position; }

        bool setPosition (juce::int64 newPosition) override
        {
            if (::lseek (descriptor, (off_t) newPosition, SEEK_SET) < 0)
                return false;

            position = newPosition;
            return true;
        }

        bool write (const void* data, size_t bytes) override
        {
            for (auto* next = static_cast<const char*> (data); bytes > 0 && failure == 0;)
            {
                const auto written = ::write (descriptor, next, bytes);

                if (written < 0 && errno != EINTR)
                    failure = errno;
                else if (written > 0)
                {
                    next += written;
                    bytes -= (size_t) written;
                    position += written;
                }
            }

            return failure == 0;
        }

        int getFailure() const noexcept { return failure; }

    private:
        int descriptor;
        juce::int64 position = 0;
        int failure = 0;
    };

    /** A hidden name of fixed length, so that a destination's long name cannot make it too long. */
    std::string temporaryPathBeside (const std::string& destination)
    {
        const auto slash = destination.rfind ('/');
        const auto folder = slash == std::string::npos ? std::string() : destination.substr (0, slash + 1);
        const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt()).paddedLeft ('0', 8);
        return folder + ".zela-align-" + suffix.toStdString() + ".partial";
    }
} // namespace

std::unique_ptr<TemporaryOutput> TemporaryOutput::create (const std::string& destination, juce::String& reason)
{
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        std::unique_ptr<TemporaryOutput> output (new TemporaryOutput (temporaryPathBeside (destination), destination));

        if (output->descriptor >= 0)
            return output;

        if (output->openError != EEXIST)
        {
            reason = systemReason (output->openError);
            return nullptr;
        }
    }

    reason = "no free temporary name";
    return nullptr;
}

TemporaryOutput::TemporaryOutput (std::string p, std::string d)
    : path (std::move (p)), destination (std::move (d))
{
    // Armed before the file exists, so that no signal can come between its creation and its cleanup.
    removedIfInterrupted.emplace (path);
    descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    openError = descriptor < 0 ? errno : 0;
    renamed = descriptor < 0;   // nothing of ours to remove
    output = std::make_unique<DescriptorOutputStream> (descriptor);
}

TemporaryOutput::~TemporaryOutput()
{
    if (descriptor >= 0)
        ::close (descriptor);

    if (! renamed)
        ::unlink (path.c_str());
}

juce::String TemporaryOutput::writeFailure() const
{
    const int failure = static_cast<const DescriptorOutputStream&> (*output).getFailure();
    return failure != 0 ? systemReason (failure) : juce::String();
}

bool TemporaryOutput::replaceDestination (juce::String& reason)
{
    const int failure = static_cast<DescriptorOutputStream&> (*output).getFailure();
    const bool closed = ::close (descriptor) == 0;
    const int closeFailure = errno;
    descriptor = -1;

    if (failure != 0 || ! closed)
    {
        reason = systemReason (failure != 0 ? failure : closeFailure);
        return false;
    }

    if (::rename (path.c_str(), destination.c_str()) != 0)
    {
        reason = systemReason (errno);
        return false;
    }

    renamed = true;
    return true;
}

} // namespace zela::align
