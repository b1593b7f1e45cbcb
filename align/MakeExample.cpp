// zela-make-example: writes the example pair that the README aligns, a kick drum heard by an
// inside microphone (the reference) and by an outside one that is later and faces the other way.

#include "ExampleKick.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
    bool writeWav (const juce::File& file, const std::vector<float>& signal, double sampleRate)
    {
        file.deleteFile();
        auto stream = file.createOutputStream();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (stream != nullptr ? wav.createWriterFor (stream.get(), sampleRate, 1, 24, {}, 0) : nullptr);

        if (writer == nullptr)
            return false;

        stream.release();
        const float* channels[] = { signal.data() };
        return writer->writeFromFloatArrays (channels, 1, (int) signal.size());
    }
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: zela-make-example FOLDER\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const zela::align::KickPattern pattern;
    constexpr double outsideLateBy = 23.4;   // samples at 48 kHz: the aligner should answer -23.4, inverted

    const bool written = folder.createDirectory()
                      && writeWav (folder.getChildFile ("kick_in.wav"), zela::align::recordKick (pattern, 0.0, 1.0), pattern.sampleRate)
                      && writeWav (folder.getChildFile ("kick_out.wav"), zela::align::recordKick (pattern, outsideLateBy, -0.6), pattern.sampleRate);

    if (! written)
    {
        std::cerr << "zela-make-example: cannot write into '" << folder.getFullPathName() << "'\n";
        return 2;
    }

    return 0;
}
