// The audio files zela-align reads: any bytes, named as a WAV, AIFF or FLAC file (the first byte
// chooses), are opened and read to mono without harm, and what comes out never exceeds what was
// asked for.

#include "AudioFiles.h"
#include "ScratchHome.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr juce::int64 samplesToRead = 8192;
constexpr std::array<const char*, 3> extensions { ".wav", ".aiff", ".flac" };
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto file = zela::fuzz::useScratchHome().getChildFile (juce::String ("input") + extensions[data[0] % extensions.size()]);
    zela::fuzz::writeBytes (file, data + 1, size - 1);

    juce::String error;
    if (auto reader = zela::align::openAudio (file, file.getFileName(), error))
    {
        if (zela::align::readMono (*reader, samplesToRead).size() > (size_t) samplesToRead)
        {
            std::fprintf (stderr, "read more samples than asked for\n");
            std::abort();
        }
    }
    else if (error.isEmpty())
    {
        std::fprintf (stderr, "a file that cannot be read gave no message\n");
        std::abort();
    }
    return 0;
}
