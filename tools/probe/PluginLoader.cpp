/*
 * Hosts plug-ins through JUCE's format classes and examines them from the host's side. Both
 * loading paths collect descriptions from the given place and pass them to one helper, which
 * creates the instance, prepares it and hands ownership to the caller. The remaining functions
 * drive such a prepared instance, and the textual report lets it settle before reading anything.
 * Settling runs the message loop, so it belongs on JUCE's message thread.
 */
#include "PluginLoader.h"

namespace zela::hosting
{

juce::String formatName (Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> instantiateSingle (juce::AudioPluginFormat& pluginFormat,
                                                                  const juce::OwnedArray<juce::PluginDescription>& found,
                                                                  const juce::String& what, double sampleRate,
                                                                  int blockSize, juce::String& error)
    {
        // Zero matches and several matches both fail, so found[0] below is valid and an ambiguous
        // location never yields an arbitrary choice.
        if (found.size() != 1)
        {
            error = "no single " + what;
            return nullptr;
        }

        auto instance = pluginFormat.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
        if (instance != nullptr)
            instance->prepareToPlay (sampleRate, blockSize);
        return instance;
    }
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format format, const juce::File& location,
                                                      double sampleRate, int blockSize, juce::String& error)
{
    if (format == Format::lv2)
        return loadLv2Plugin (location, ZELA_LV2_URI, sampleRate, blockSize, error);

    juce::VST3PluginFormat vst3;
    juce::OwnedArray<juce::PluginDescription> found;
    vst3.findAllTypesForFile (found, location.getFullPathName());
    return instantiateSingle (vst3, found, "ZELA plug-in in " + location.getFullPathName(), sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> loadLv2Plugin (const juce::File& folder, const juce::String& uri,
                                                         double sampleRate, int blockSize, juce::String& error)
{
    juce::LV2PluginFormat lv2;
    juce::OwnedArray<juce::PluginDescription> found;
    // This must precede the lookup: it loads the folder's bundles, without recursing, so that the
    // URI can be resolved. The returned list is not needed.
    lv2.searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false);
    lv2.findAllTypesForFile (found, uri);
    return instantiateSingle (lv2, found, "plug-in " + uri + " in " + folder.getFullPathName(), sampleRate, blockSize, error);
}

void settle (juce::AudioPluginInstance& instance)
{
    // Input and output share one buffer, so it needs the larger of the two channel counts.
    juce::AudioBuffer<float> buffer (std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()),
                                     instance.getBlockSize());
    juce::MidiBuffer midi;

    for (int turn = 0; turn < 3; ++turn)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        buffer.clear();
        instance.processBlock (buffer, midi);
    }
    // Delivers messages posted during the last block, which no later turn would pick up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

int impulsePeak (juce::AudioPluginInstance& instance, int blockSize)
{
    // Needs at least one channel, and blockSize must not exceed the size the instance was prepared
    // with.
    juce::AudioBuffer<float> buffer (std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    int peakIndex = -1;
    float peak = 0.0f;

    for (int block = 0; block < 4; ++block)
    {
        // Processing is in place, so without this the previous output would be fed back as input.
        buffer.clear();
        if (block == 0)
            buffer.setSample (0, 0, 1.0f);
        instance.processBlock (buffer, midi);

        // The strict comparison keeps the earliest of equal magnitudes and leaves -1 for silence.
        // With blocks of 512, a peak at sample 10 of block 2 gives 2 * 512 + 10 = 1034; indices
        // from 2048 on are not searched.
        for (int i = 0; i < blockSize; ++i)
            if (std::abs (buffer.getSample (0, i)) > peak)
            {
                peak = std::abs (buffer.getSample (0, i));
                peakIndex = block * blockSize + i;
            }
    }
    return peakIndex;
}

juce::String describe (juce::AudioPluginInstance& instance)
{
    settle (instance);
    const auto info = instance.getPluginDescription();
    juce::String text;
    text << "  name:       " << instance.getName() << " " << info.version << " by " << info.manufacturerName << "\n";

    // The last enabled layout gives a switched-off bus its channel description too.
    for (const bool isInput : { true, false })
        for (int i = 0; i < instance.getBusCount (isInput); ++i)
            if (auto* bus = instance.getBus (isInput, i))
                text << "  " << (isInput ? "input:      " : "output:     ") << bus->getName()
                     << " (" << bus->getLastEnabledLayout().getDescription() << ")\n";

    text << "  latency:    " << instance.getLatencySamples() << " samples\n";

    // Parameter values are normalised, so 0 and 1 give the ends of the printed range.
    for (auto* parameter : instance.getParameters())
        text << "  parameter:  " << parameter->getName (64) << " [" << parameter->getText (0.0f, 32)
             << " .. " << parameter->getText (1.0f, 32) << "] default " << parameter->getText (parameter->getDefaultValue(), 32) << "\n";

    return text;
}

} // namespace zela::hosting
