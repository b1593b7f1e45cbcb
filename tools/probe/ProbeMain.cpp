// zela-probe --vst3 <ZELA.vst3> --lv2 <folder holding ZELA.lv2>
// Loads each given bundle as a host would and prints what the host sees. Exit status 1 when a
// bundle cannot be loaded, 2 for a usage error.

#include "PluginLoader.h"

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::StringArray args (argv + 1, argc - 1);

    if (args.isEmpty() || args.size() % 2 != 0)
    {
        std::cerr << "usage: zela-probe [--vst3 ZELA.vst3] [--lv2 FOLDER_WITH_ZELA.lv2]\n";
        return 2;
    }

    int failures = 0;

    for (int i = 0; i < args.size(); i += 2)
    {
        if (args[i] != "--vst3" && args[i] != "--lv2")
        {
            std::cerr << "zela-probe: unknown option " << args[i] << "\n";
            return 2;
        }

        const auto format = args[i] == "--vst3" ? zela::hosting::Format::vst3 : zela::hosting::Format::lv2;
        const auto location = juce::File::getCurrentWorkingDirectory().getChildFile (args[i + 1]);
        juce::String error;

        if (auto plugin = zela::hosting::loadPlugin (format, location, 48000.0, 512, error))
        {
            std::cout << zela::hosting::formatName (format) << " " << location.getFullPathName() << " at 48 kHz\n"
                      << zela::hosting::describe (*plugin);
        }
        else
        {
            std::cerr << "zela-probe: " << zela::hosting::formatName (format) << ": " << error << "\n";
            ++failures;
        }
    }

    return failures == 0 ? 0 : 1;
}
