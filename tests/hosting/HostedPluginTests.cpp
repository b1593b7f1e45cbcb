#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>

// Loads the built plug-in bundles through JUCE's own VST3 and LV2 hosting and checks them as a
// host sees them. The folder holding the bundles comes from ZELA_ARTEFACTS (set by CTest).

namespace
{
    enum class Format { vst3, lv2 };

    std::string formatName (Format f) { return f == Format::vst3 ? "VST3" : "LV2"; }
    void PrintTo (Format f, std::ostream* out) { *out << formatName (f); }

    juce::File artefact (const char* relativePath)
    {
        const char* folder = std::getenv ("ZELA_ARTEFACTS");
        return juce::File (folder != nullptr ? juce::String (folder) : juce::String()).getChildFile (relativePath);
    }

    std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format f)
    {
        if (f == Format::vst3)
            return std::make_unique<juce::VST3PluginFormat>();
        return std::make_unique<juce::LV2PluginFormat>();
    }

    /** The description of the one plug-in in the bundle under test. */
    juce::OwnedArray<juce::PluginDescription> describe (juce::AudioPluginFormat& format, Format f)
    {
        juce::OwnedArray<juce::PluginDescription> found;

        if (f == Format::vst3)
        {
            format.findAllTypesForFile (found, artefact ("VST3/ZELA.vst3").getFullPathName());
        }
        else
        {
            format.searchPathsForPlugins (juce::FileSearchPath (artefact ("LV2").getFullPathName()), false);
            format.findAllTypesForFile (found, ZELA_LV2_URI);
        }
        return found;
    }

    /** Hosted plug-ins exchange parameter values, latency and restored state with the host
        asynchronously, partly inside the audio callback: give both sides a few turns. */
    void settle (juce::AudioPluginInstance& instance)
    {
        juce::AudioBuffer<float> buffer (std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()), 512);
        juce::MidiBuffer midi;

        for (int turn = 0; turn < 3; ++turn)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
            buffer.clear();
            instance.processBlock (buffer, midi);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }
}

class HostedPlugin : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        format = makeFormat (GetParam());
        const auto found = describe (*format, GetParam());
        ASSERT_EQ (found.size(), 1) << "no plug-in found in the " << formatName (GetParam()) << " bundle";
        description = *found[0];
        plugin = load();
        ASSERT_NE (plugin, nullptr);
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, 48000.0, 512, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        if (instance != nullptr)
            instance->prepareToPlay (48000.0, 512);
        return instance;
    }

    /** Sends an impulse through the plug-in and returns the index of the output's peak. */
    int impulsePeak (juce::AudioPluginInstance& instance)
    {
        const int channels = std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, 512);
        juce::MidiBuffer midi;
        int peakIndex = -1;
        float peak = 0.0f;

        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();
            if (block == 0)
                buffer.setSample (0, 0, 1.0f);
            instance.processBlock (buffer, midi);

            for (int i = 0; i < 512; ++i)
                if (std::abs (buffer.getSample (0, i)) > peak)
                {
                    peak = std::abs (buffer.getSample (0, i));
                    peakIndex = block * 512 + i;
                }
        }
        return peakIndex;
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_P (HostedPlugin, PresentsItsIdentity)
{
    EXPECT_EQ (description.name, "ZELA");
    EXPECT_EQ (description.manufacturerName, "Orvalcanto");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (plugin->getName(), "ZELA");
    if (GetParam() == Format::vst3)
        EXPECT_EQ (description.version, "1.2.1");
}

TEST_P (HostedPlugin, OffersTrackOutputAndReferenceBuses)
{
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Reference");
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
}

TEST_P (HostedPlugin, ReportsTheBaseLatency)
{
    settle (*plugin);
    EXPECT_EQ (plugin->getLatencySamples(), 496);
}

TEST_P (HostedPlugin, ListsTheParametersWithTheirRanges)
{
    auto* delay = findParameter (*plugin, "Delay");
    auto* polarity = findParameter (*plugin, "Polarity");
    auto* original = findParameter (*plugin, "A/B Original");
    ASSERT_NE (delay, nullptr);
    ASSERT_NE (polarity, nullptr);
    ASSERT_NE (original, nullptr);

    if (GetParam() == Format::vst3)   // JUCE's LV2 host lists parameters in its own order
    {
        EXPECT_EQ (delay->getParameterIndex(), 0);
        EXPECT_EQ (polarity->getParameterIndex(), 1);
        EXPECT_EQ (original->getParameterIndex(), 2);
    }
    EXPECT_NEAR (delay->getDefaultValue(), 0.5f, 1e-6f);   // 0 ms in -10 .. +10
    EXPECT_EQ (polarity->getDefaultValue(), 0.0f);
    EXPECT_EQ (original->getDefaultValue(), 0.0f);
    EXPECT_TRUE (delay->getText (0.0f, 100).startsWith ("-10"));
    EXPECT_TRUE (delay->getText (1.0f, 100).startsWith ("10"));
}

TEST_P (HostedPlugin, DelaysAudioByLatencyPlusTheDelayParameter)
{
    EXPECT_EQ (impulsePeak (*plugin), 496);

    auto* delay = findParameter (*plugin, "Delay");
    ASSERT_NE (delay, nullptr);
    delay->setValueNotifyingHost (0.55f);   // +1 ms
    settle (*plugin);
    plugin->prepareToPlay (48000.0, 512);  // start from silence, setting applied without a fade
    EXPECT_EQ (impulsePeak (*plugin), 496 + 48);
}

TEST_P (HostedPlugin, HostBypassKeepsTheTrackOnTheLatencyTimeline)
{
    auto* bypass = plugin->getBypassParameter();
    if (bypass == nullptr)
        GTEST_SKIP() << formatName (GetParam()) << " offers no host bypass here";

    findParameter (*plugin, "Delay")->setValueNotifyingHost (0.7f);   // +4 ms while active
    bypass->setValueNotifyingHost (1.0f);
    settle (*plugin);
    for (int i = 0; i < 4; ++i)   // let the 20 ms crossfade finish
        settle (*plugin);

    EXPECT_EQ (impulsePeak (*plugin), 496);
}

TEST_P (HostedPlugin, StateSavedByOneInstanceRestoresInAnother)
{
    findParameter (*plugin, "Delay")->setValueNotifyingHost (0.3f);
    findParameter (*plugin, "Polarity")->setValueNotifyingHost (1.0f);
    settle (*plugin);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto other = load();
    ASSERT_NE (other, nullptr);
    other->setStateInformation (state.getData(), (int) state.getSize());
    settle (*other);

    EXPECT_NEAR (findParameter (*other, "Delay")->getValue(), 0.3f, 1e-4f);
    EXPECT_EQ (findParameter (*other, "Polarity")->getValue(), 1.0f);
    EXPECT_EQ (findParameter (*other, "A/B Original")->getValue(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& testInfo) { return formatName (testInfo.param); });
