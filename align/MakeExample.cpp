// zela-make-example: writes the example pair that the README aligns, a kick drum heard by an
// inside microphone (the reference) and by an outside one that is later and faces the other way.

#include "CreateFolders.h"
#include "ExampleKick.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>
#include <string>
#include <vector>

namespace
{
    /** A JUCE result's reason in the words zela-align uses: lower case, "permission denied". */
    juce::String reasonOf (const juce::Result& result)
    {
        const auto message = result.getErrorMessage();
        return message.substring (0, 1).toLowerCase() + message.substring (1);
    }

    /** Writes a mono 24-bit WAV, or gives the system's reason why it could not. */
    juce::Result writeWav (const juce::File& file, const std::vector<float>& signal, double sampleRate)
    {
        auto stream = std::make_unique<juce::FileOutputStream> (file);

        if (stream->failedToOpen() || ! stream->setPosition (0) || ! stream->truncate().wasOk())
            return stream->getStatus().failed() ? stream->getStatus() : juce::Result::fail ("cannot replace it");

        auto* out = stream.get();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out, sampleRate, 1, 24, {}, 0));

        if (writer == nullptr)
            return juce::Result::fail ("cannot write a WAV file");

        stream.release();   // the writer owns it now
        const float* channels[] = { signal.data() };
        const bool written = writer->writeFromFloatArrays (channels, 1, (int) signal.size());
        writer.reset();   // completes the header

        return written ? juce::Result::ok() : juce::Result::fail ("writing failed");
    }

    /** The command line: the folder, and whether --force was given (before or after it). */
    struct ExampleOptions
    {
        std::vector<std::string> folders;
        bool force = false;
        bool help = false;
    };

    ExampleOptions parseArguments (const std::vector<std::string>& arguments)
    {
        ExampleOptions options;
        options.help = arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h");

        for (const auto& argument : arguments)
        {
            if (argument == "--force")
                options.force = true;
            else
                options.folders.push_back (argument);
        }

        return options;
    }
}

int main (int argc, char* argv[])
{
    const auto options = parseArguments (std::vector<std::string> (argv + std::min (argc, 1), argv + argc));
    const char* usage = "usage: zela-make-example [--force] FOLDER\n"
                        "Writes FOLDER/kick_in.wav and FOLDER/kick_out.wav, a kick drum heard by two microphones,\n"
                        "to try zela-align on. Existing files are kept unless --force is given.\n";

    if (options.help)
    {
        std::cout << usage;
        return 0;
    }

    const auto& folders = options.folders;

    if (folders.size() != 1 || folders[0].empty() || (folders[0][0] == '-' && folders[0] != "-"))
    {
        std::cerr << "zela-make-example: name one FOLDER (try 'zela-make-example --help')\n";
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (folders[0].c_str()));
    const auto inside = folder.getChildFile ("kick_in.wav"), outside = folder.getChildFile ("kick_out.wav");

    for (const auto& file : { inside, outside })
        if (file.exists() && ! options.force)
        {
            std::cerr << "zela-make-example: '" << file.getFullPathName() << "' exists; give --force to replace it\n";
            return 2;
        }

    const zela::align::KickPattern pattern;
    constexpr double outsideLateBy = 23.4;   // samples at 48 kHz: the aligner should answer -23.4, inverted

    juce::String reason;
    auto result = zela::align::createFolders (folder.getFullPathName().toStdString(), reason) ? juce::Result::ok() : juce::Result::fail (reason);

    if (result.wasOk())
        result = writeWav (inside, zela::align::recordKick (pattern, 0.0, 1.0), pattern.sampleRate);

    if (result.wasOk())
        result = writeWav (outside, zela::align::recordKick (pattern, outsideLateBy, -0.6), pattern.sampleRate);

    if (result.failed())
    {
        std::cerr << "zela-make-example: cannot write into '" << folder.getFullPathName() << "': " << reasonOf (result) << "\n";
        return 2;
    }

    return 0;
}
