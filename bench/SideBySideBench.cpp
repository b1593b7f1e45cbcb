// zela_side_by_side [--rounds N] FOLDER[=LABEL] [FOLDER[=LABEL] ...]
// Each FOLDER holds a build's VST3/ZELA.vst3 and LV2/ZELA.lv2; several builds (labelled, say
// hardened and plain) are measured in the same rounds, so that they meet the same machine load.
// Loads the built ZELA VST3 and LV2 and LSP's delay compensator (LV2, from /usr/lib/lv2) through
// JUCE's plug-in hosting, as a DAW would, feeds each the same kind of stereo noise in 512-frame
// blocks at 48 kHz (ZELA also gets a stereo noise reference, so its meter runs, and a playing
// timeline; linked instances take turns with unlinked ones in the same rounds), and prints the
// CPU time of the audio thread per frame: the median over rounds in which the plug-ins take turns,
// and the median of each round's ratio to LSP (steadier than a ratio of medians on a busy machine).
// Exit status 1 when a plug-in cannot be loaded or does not delay as set up.

#include "HostedState.h"
#include "RunningPlayHead.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <random>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int blocksPerTurn = 100;   // about one second of audio
    const char* const lspUri = "http://lsp-plug.in/plugins/lv2/comp_delay_stereo";

    RunningPlayHead playHead;

    struct Contender
    {
        juce::String name;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        int expectedDelay = 0;   // where an impulse on the first channel comes out
        std::vector<double> nanosecondsPerFrame;
    };

    double threadCpuNanoseconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1e9 + (double) t.tv_nsec;
    }

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    bool setPlainValue (juce::AudioPluginInstance& plugin, const juce::String& name, float minimum, float maximum, float value)
    {
        auto* parameter = findParameter (plugin, name);
        if (parameter == nullptr)
            return false;
        parameter->setValueNotifyingHost ((value - minimum) / (maximum - minimum));
        return true;
    }

    int channelsOf (juce::AudioPluginInstance& plugin)
    {
        return std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    }

    /** Hands the new settings over, then starts from silence so no crossfade is left running. */
    void applySettings (juce::AudioPluginInstance& plugin)
    {
        zela::hosting::settle (plugin);
        plugin.prepareToPlay (sampleRate, blockSize);
        zela::hosting::settle (plugin);
    }

    std::unique_ptr<juce::AudioPluginInstance> loadZela (zela::hosting::Format format, const juce::File& artefacts, float delayMs)
    {
        juce::String error;
        const auto location = artefacts.getChildFile (format == zela::hosting::Format::vst3 ? "VST3/ZELA.vst3" : "LV2");
        auto plugin = zela::hosting::loadPlugin (format, location, sampleRate, blockSize, error);

        if (plugin == nullptr || ! setPlainValue (*plugin, "Delay", -10.0f, 10.0f, delayMs))
        {
            std::cerr << "zela_side_by_side: ZELA " << zela::hosting::formatName (format) << ": " << error << "\n";
            return nullptr;
        }
        plugin->setPlayHead (&playHead);
        applySettings (*plugin);
        return plugin;
    }

    /** ZELA as above, linked (group 1 to 4, role 0 track or 1 reference). */
    std::unique_ptr<juce::AudioPluginInstance> loadLinkedZela (zela::hosting::Format format, const juce::File& artefacts,
                                                               float delayMs, int group, int role)
    {
        auto plugin = loadZela (format, artefacts, delayMs);
        if (plugin != nullptr && ! zela::hosting::state::link (*plugin, format, group, role))
            return nullptr;
        return plugin;
    }

    /** LSP's compensator in its "Samples" mode, delaying by a whole number of samples. */
    std::unique_ptr<juce::AudioPluginInstance> loadLsp (int delaySamples)
    {
        juce::String error;
        auto plugin = zela::hosting::loadLv2Plugin (juce::File ("/usr/lib/lv2"), lspUri, sampleRate, blockSize, error);

        if (plugin == nullptr || ! setPlainValue (*plugin, "Mode", 0.0f, 2.0f, 0.0f)
                              || ! setPlainValue (*plugin, "Samples", 0.0f, 10000.0f, (float) delaySamples))
        {
            std::cerr << "zela_side_by_side: LSP comp_delay_stereo (package lsp-plugins-lv2): " << error << "\n";
            return nullptr;
        }
        applySettings (*plugin);
        return plugin;
    }

    /** One turn: a fresh stretch of noise on every input channel, processed block by block in place. */
    double processTurn (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, std::mt19937& rng)
    {
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (ch, i, noise (rng));

        juce::MidiBuffer midi;
        const double start = threadCpuNanoseconds();

        for (int block = 0; block < blocksPerTurn; ++block)
        {
            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), block * blockSize, blockSize);
            plugin.processBlock (view, midi);
            playHead.position += blockSize;
        }

        return (threadCpuNanoseconds() - start) / (blocksPerTurn * blockSize);
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    /** The median over the rounds of one contender's time against another's in the same round. */
    double medianRatio (const Contender& c, const Contender& reference)
    {
        std::vector<double> ratios;
        for (size_t round = 0; round < reference.nanosecondsPerFrame.size(); ++round)
            ratios.push_back (c.nanosecondsPerFrame[round] / reference.nanosecondsPerFrame[round]);
        return median (ratios);
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    int rounds = 51;
    juce::StringArray builds;
    for (int i = 1; i < argc; ++i)
    {
        if (juce::String (argv[i]) == "--rounds" && i + 1 < argc)
            rounds = std::max (1, std::atoi (argv[++i]));
        else
            builds.add (argv[i]);
    }

    if (builds.isEmpty())
    {
        std::cerr << "usage: zela_side_by_side [--rounds N] ARTEFACTS_FOLDER[=LABEL] [ARTEFACTS_FOLDER[=LABEL] ...]\n";
        return 2;
    }

    using zela::hosting::Format;

    std::vector<Contender> contenders;
    contenders.push_back ({ "LSP comp_delay_stereo, integer delay (60 samples)", loadLsp (60), 60, {} });
    for (const auto& build : builds)
    {
        const auto artefacts = juce::File::getCurrentWorkingDirectory().getChildFile (build.upToFirstOccurrenceOf ("=", false, false));
        const auto label = build.fromFirstOccurrenceOf ("=", false, false);

        for (const auto format : { Format::vst3, Format::lv2 })
        {
            const auto suffix = " (" + zela::hosting::formatName (format) + (label.isEmpty() ? "" : ", " + label) + ")";
            contenders.push_back ({ "ZELA whole delay, 1.25 ms" + suffix, loadZela (format, artefacts, 1.25f), 496 + 60, {} });
            contenders.push_back ({ "ZELA fractional delay, 1.2345 ms" + suffix, loadZela (format, artefacts, 1.2345f), 496 + 59, {} });
            // Linked: a reference publishing its track for group A (its own delay does nothing), and a
            // track of group B that is not listening.
            contenders.push_back ({ "ZELA publishing reference, group A" + suffix, loadLinkedZela (format, artefacts, 1.25f, 1, 1), 496, {} });
            contenders.push_back ({ "ZELA linked track, 1.25 ms, not listening" + suffix, loadLinkedZela (format, artefacts, 1.25f, 2, 0), 496 + 60, {} });
        }
    }

    for (auto& c : contenders)
    {
        // ZELA's fractional kernel peaks at the nearer whole sample: 59.256 samples -> 555.
        if (c.plugin == nullptr || zela::hosting::impulsePeak (*c.plugin, blockSize) != c.expectedDelay)
        {
            std::cerr << "zela_side_by_side: " << c.name << " did not load or does not delay by " << c.expectedDelay << " samples\n";
            return 1;
        }
    }

    std::mt19937 rng (1);
    std::vector<juce::AudioBuffer<float>> audio;
    for (auto& c : contenders)
    {
        audio.emplace_back (channelsOf (*c.plugin), blocksPerTurn * blockSize);
        processTurn (*c.plugin, audio.back(), rng);   // warm-up
    }

    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < contenders.size(); ++k)
        {
            const size_t i = (k + (size_t) round) % contenders.size();   // a different order each round
            contenders[i].nanosecondsPerFrame.push_back (processTurn (*contenders[i].plugin, audio[i], rng));
        }

    std::cout << "48 kHz, 512-frame blocks, stereo noise; CPU ns per frame (median of " << rounds
              << " alternated rounds) and the median of the rounds' ratios to LSP\n"
              << "| | ns per frame | ratio to LSP | share of one core at 48 kHz |\n|---|---|---|---|\n";
    for (auto& c : contenders)
    {
        const double ns = median (c.nanosecondsPerFrame);
        std::cout << std::fixed << "| " << c.name << " | " << std::setprecision (1) << ns << " | "
                  << std::setprecision (2) << medianRatio (c, contenders.front()) << "x | "
                  << std::setprecision (3) << ns * sampleRate * 1e-7 << " % |\n";
    }

    // Each later build against the first, contender by contender: the ratio of their ratios to LSP.
    constexpr size_t perBuild = 4;
    if (builds.size() > 1)
        std::cout << "\n| | ratio to LSP, against " << builds[0].fromFirstOccurrenceOf ("=", false, false)
                  << " |\n|---|---|\n";
    for (size_t i = 1 + perBuild; i < contenders.size(); ++i)
    {
        const auto& same = contenders[1 + (i - 1) % perBuild];
        std::cout << std::fixed << "| " << contenders[i].name << " | " << std::setprecision (3)
                  << medianRatio (contenders[i], contenders.front()) / medianRatio (same, contenders.front()) << " |\n";
    }
    return 0;
}
