/*
 * Runs the same checks on the VST3 and the LV2 bundle, with a fresh instance loaded for each test.
 * They cover identity, buses, latency, parameters, audio timing, bypass, saved state and the
 * editor window. Tests that change a parameter call settle() before they look at the result, and
 * the sample positions they expect rest on the 48 kHz rate that the loader uses.
 */
#include <gtest/gtest.h>
#include "HostedBundle.h"
#include "TemporaryUserFolders.h"

// Loads the built plug-in bundles through JUCE's own VST3 and LV2 hosting and checks them as a
// host sees them.

using zela::hosting::Format;
using zela::hosting::findParameter;

class HostedPlugin : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so the tests can use plugin
        // without a null check.
        plugin = load();
        ASSERT_NE (plugin, nullptr);
        description = plugin->getPluginDescription();
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = zela::hosting::loadBuiltPlugin (GetParam(), error);
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function; callers
        // test the pointer themselves.
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // A private home: JUCE's LV2 host loads every bundle of ~/.lv2 first, so an installed copy
    // would stand in for the bundle under test; and the plug-in window reads per-user settings.
    TemporaryUserFolders folders;
    // Members are destroyed in reverse order, so the plug-in declared below goes away while the
    // temporary folders still exist.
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
    {
        EXPECT_EQ (description.version, "1.2.1");
    }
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
    zela::hosting::settle (*plugin);
    // At 48 kHz this is 480 samples, the 10 ms of negative range, plus 16. A delay of -10 ms can
    // then still be produced without looking ahead.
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
    // The ends of the normalised range must read as -10 and +10, which fixes the mapping the later
    // tests use to turn values into milliseconds.
    EXPECT_TRUE (delay->getText (0.0f, 100).startsWith ("-10"));
    EXPECT_TRUE (delay->getText (1.0f, 100).startsWith ("10"));
}

TEST_P (HostedPlugin, DelaysAudioByLatencyPlusTheDelayParameter)
{
    // At the default of 0 ms the impulse comes out after the latency alone.
    EXPECT_EQ (zela::hosting::impulsePeak (*plugin, 512), 496);

    auto* delay = findParameter (*plugin, "Delay");
    ASSERT_NE (delay, nullptr);
    // 0.55 * 20 - 10 = 1 ms, which is 48 samples at 48 kHz.
    delay->setValueNotifyingHost (0.55f);   // +1 ms
    zela::hosting::settle (*plugin);
    plugin->prepareToPlay (48000.0, 512);  // start from silence, setting applied without a fade
    EXPECT_EQ (zela::hosting::impulsePeak (*plugin, 512), 496 + 48);
}

TEST_P (HostedPlugin, HostBypassKeepsTheTrackOnTheLatencyTimeline)
{
    auto* bypass = plugin->getBypassParameter();
    if (bypass == nullptr)
        GTEST_SKIP() << zela::hosting::formatName (GetParam()) << " offers no host bypass here";

    // 0.7 stands for 192 samples, so an impulse still going through the active delay would peak at
    // 688 instead of 496.
    findParameter (*plugin, "Delay")->setValueNotifyingHost (0.7f);   // +4 ms while active
    bypass->setValueNotifyingHost (1.0f);
    zela::hosting::settle (*plugin);
    for (int i = 0; i < 4; ++i)   // let the 20 ms crossfade finish
        zela::hosting::settle (*plugin);

    EXPECT_EQ (zela::hosting::impulsePeak (*plugin, 512), 496);
}

TEST_P (HostedPlugin, StateSavedByOneInstanceRestoresInAnother)
{
    // Both values differ from their defaults of 0.5 and 0, so an instance that ignored the state
    // would fail.
    findParameter (*plugin, "Delay")->setValueNotifyingHost (0.3f);
    findParameter (*plugin, "Polarity")->setValueNotifyingHost (1.0f);
    zela::hosting::settle (*plugin);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto other = load();
    ASSERT_NE (other, nullptr);
    other->setStateInformation (state.getData(), (int) state.getSize());
    zela::hosting::settle (*other);

    // The tolerance is in normalised units: 1e-4 of the 20 ms range is 0.002 ms, about a tenth of
    // a sample.
    EXPECT_NEAR (findParameter (*other, "Delay")->getValue(), 0.3f, 1e-4f);
    EXPECT_EQ (findParameter (*other, "Polarity")->getValue(), 1.0f);
    EXPECT_EQ (findParameter (*other, "A/B Original")->getValue(), 0.0f);
}

TEST_P (HostedPlugin, OpensThePluginWindow)
{
    // The caller owns the editor. As a local it is destroyed before the plug-in, which is the
    // order JUCE requires.
    std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    window->addToDesktop (0);
    window->setVisible (true);

    // The host learns the window's size from the plug-in asynchronously.
    for (int turn = 0; turn < 30 && window->getWidth() != 560; ++turn)
        zela::hosting::settle (*plugin);

    EXPECT_EQ (window->getWidth(), 560);
    EXPECT_EQ (window->getHeight(), 300);
}

// The format name becomes the test name's suffix, so it has to be unique and made of characters
// that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& testInfo) { return zela::hosting::formatName (testInfo.param).toStdString(); });
