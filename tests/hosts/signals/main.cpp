// zela-host-signals: the audio side of the real-host tests.
//
//   zela-host-signals jack OUT.wav --track P,P --reference P,P --result P[,P]
//       plays noise through a plug-in in a JACK host and writes what came back (one channel per
//       result port), then the track's and the reference's noise, to OUT.wav
//   zela-host-signals find RECORDING.wav CHANNEL SOURCE.wav CHANNEL
//       prints "<lag> <gain>": where the source channel shows up in the recording channel
//   zela-host-signals lv2-state FOLDER URI XML
//       writes an LV2 state folder (as jalv -l reads it) holding the plug-in state XML

#include "FloatWav.h"
#include "JackLoop.h"
#include "JuceState.h"
#include "Lag.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace
{
    using namespace zela::hosts;

    constexpr int sampleRate = 48000;
    constexpr int noiseSamples = sampleRate;   // one second
    constexpr int maxLag = 4096;

    std::vector<std::string> split (const std::string& list)
    {
        std::vector<std::string> items;
        std::stringstream stream (list);
        for (std::string item; std::getline (stream, item, ',');)
            items.push_back (item);
        return items;
    }

    /** "--name value" pairs from argv[from] on. */
    std::map<std::string, std::string> options (int argc, char** argv, int from)
    {
        std::map<std::string, std::string> result;
        for (int i = from; i + 1 < argc; i += 2)
            result[argv[i]] = argv[i + 1];
        return result;
    }

    const std::vector<float>& channelOf (const Channels& channels, const char* number)
    {
        const auto index = static_cast<std::size_t> (std::atoi (number));
        if (index >= channels.size())
            throw std::runtime_error ("no channel " + std::string (number));
        return channels[index];
    }

    int playThrough (int argc, char** argv)
    {
        auto named = options (argc, argv, 3);
        const LoopPorts ports { split (named["--track"]), split (named["--reference"]), split (named["--result"]) };
        if (ports.result.empty())
            throw std::runtime_error ("--result names no port");
        writeFloatWav (argv[2], playThroughJack (ports, noiseSamples), sampleRate);
        return 0;
    }

    int find (char** argv)
    {
        const auto recording = readFloatWav (argv[2]);
        const auto source = readFloatWav (argv[4]);
        const auto match = findSource (channelOf (recording, argv[3]), channelOf (source, argv[5]), maxLag);
        std::printf ("%d %.3f\n", match.lag, match.gain);
        return 0;
    }

    int writeLv2State (char** argv)
    {
        const std::filesystem::path folder (argv[2]);
        const std::string uri (argv[3]);
        std::filesystem::create_directories (folder);

        std::ofstream (folder / "manifest.ttl")
            << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
               "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
               "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n\n"
               "<state.ttl> a pset:Preset ;\n\tlv2:appliesTo <" << uri << "> ;\n\trdfs:seeAlso <state.ttl> .\n";
        std::ofstream (folder / "state.ttl")
            << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
               "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
               "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
               "<> a pset:Preset ;\n\tlv2:appliesTo <" << uri << "> ;\n"
               "\tstate:state [\n\t\t<" << uri << ":StateString> \"" << juceStateString (argv[4]) << "\"\n\t] .\n";
        return 0;
    }

    int usage()
    {
        std::cerr << "usage: zela-host-signals jack OUT.wav --track P,P --reference P,P --result P[,P]\n"
                     "       zela-host-signals find RECORDING.wav CHANNEL SOURCE.wav CHANNEL\n"
                     "       zela-host-signals lv2-state FOLDER URI XML\n";
        return 2;
    }
}

int main (int argc, char** argv)
{
    try
    {
        const std::string command = argc > 1 ? argv[1] : "";
        if (command == "jack" && argc >= 3)
            return playThrough (argc, argv);
        if (command == "find" && argc == 6)
            return find (argv);
        if (command == "lv2-state" && argc == 5)
            return writeLv2State (argv);
        return usage();
    }
    catch (const std::exception& error)
    {
        std::cerr << "zela-host-signals: " << error.what() << "\n";
        return 1;
    }
}
