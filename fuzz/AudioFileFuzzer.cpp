// The audio files zela-align reads: any bytes, under any of the names a WAV, AIFF or FLAC file
// may carry or none (the first byte chooses; the content decides the reader), are opened and read
// to mono without harm, and what comes out never exceeds what was asked for. The layout that an
// aligned copy of a WAV or AIFF file is written from never reaches past the file's end, and its
// fmt chunk (which the copy may give a cbSize) lies before the samples.

#include "AudioFiles.h"
#include "PcmLayout.h"
#include "ScratchHome.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr juce::int64 samplesToRead = 8192;
constexpr std::array<const char*, 5> extensions { ".wav", ".aiff", ".flac", ".wave", "" };

void fail (const char* message)
{
    std::fprintf (stderr, "%s\n", message);
    std::abort();
}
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
            fail ("read more samples than asked for");
    }
    else if (error.isEmpty())
        fail ("a file that cannot be read gave no message");

    juce::MemoryInputStream bytes (data + 1, size - 1, false);

    if (const auto layout = zela::align::readPcmLayout (bytes))
    {
        if (layout->payloadOffset + layout->payloadBytes() > (juce::int64) size - 1 || layout->frames < 0)
            fail ("a layout that reaches past the file's end");

        if (layout->formatSizeField >= 0 && layout->formatSizeField + 4 + layout->formatBytes > layout->payloadOffset)
            fail ("a fmt chunk that overlaps the samples");
    }

    return 0;
}
