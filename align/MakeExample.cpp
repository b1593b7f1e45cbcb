// zela-make-example: writes the example pair that the README aligns, a kick drum heard by an
// inside microphone (the reference) and by an outside one that is later and faces the other way.

#include "ExampleKick.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>
#include <string>
#include <vector>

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
    const std::vector<std::string> arguments (argv + std::min (argc, 1), argv + argc);
    const bool help = arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h");
    const bool force = ! arguments.empty() && arguments[0] == "--force";
    const auto folderArguments = arguments.size() - (force ? 1 : 0);
    const char* usage = "usage: zela-make-example [--force] FOLDER\n"
                        "Writes FOLDER/kick_in.wav and FOLDER/kick_out.wav, a kick drum heard by two microphones,\n"
                        "to try zela-align on. Existing files are kept unless --force is given.\n";

    if (help)
    {
        std::cout << usage;
        return 0;
    }

    if (folderArguments != 1 || arguments.back().empty() || (arguments.back()[0] == '-' && arguments.back() != "-"))
    {
        std::cerr << "zela-make-example: name one FOLDER (try 'zela-make-example --help')\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (arguments.back().c_str()));
    const auto inside = folder.getChildFile ("kick_in.wav"), outside = folder.getChildFile ("kick_out.wav");

    for (const auto& file : { inside, outside })
        if (file.exists() && ! force)
        {
            std::cerr << "zela-make-example: '" << file.getFullPathName() << "' exists; give --force to replace it\n";
            return 2;
        }

    const zela::align::KickPattern pattern;
    constexpr double outsideLateBy = 23.4;   // samples at 48 kHz: the aligner should answer -23.4, inverted

    const bool written = folder.createDirectory()
                      && writeWav (inside, zela::align::recordKick (pattern, 0.0, 1.0), pattern.sampleRate)
                      && writeWav (outside, zela::align::recordKick (pattern, outsideLateBy, -0.6), pattern.sampleRate);

    if (! written)
    {
        std::cerr << "zela-make-example: cannot write into '" << folder.getFullPathName() << "'\n";
        return 2;
    }

    return 0;
}
