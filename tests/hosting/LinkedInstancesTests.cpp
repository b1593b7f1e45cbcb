#include <gtest/gtest.h>
#include "HostedBundle.h"
#include "HostedState.h"
#include "TemporaryUserFolders.h"
#include "TestSignals.h"

#include <algorithm>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Several instances of one built plug-in in one process, as a DAW runs them, on a timeline of
// the test's own: a track with nothing on its sidechain aligns to its group's reference exactly as
// a routed one does, a routed sidechain wins over the link, and ALIGN in the reference aligns the
// whole group.

using zela::hosting::Format;
using zela::hosting::findParameter;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    /** The test's timeline. Like Ardour and jalv, it can report the position only when it
        changed (the first block, here), and nothing while it plays on. */
    struct TimelineHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            if (onlyChanges && ! changed)
                return {};

            PositionInfo info;
            info.setIsPlaying (true);
            info.setTimeInSamples (position);
            return info;
        }

        int64_t position = 480000;
        bool onlyChanges = false, changed = true;
    };

    /** A track and a reference that lags it by `delay` samples: band noise. */
    struct Signals
    {
        Signals (double delay, unsigned seed)
        {
            const zela::testing::NoiseSpec spec { rate, (int) (rate * 4.0), 30.0, 20000.0, seed, 0.1 };
            track = zela::testing::bandNoise (spec);
            reference = zela::testing::bandNoise (spec, delay);
        }

        std::vector<float> track, reference;
    };

    /** Links a hosted instance through its saved state and checks that it took the link. */
    void link (juce::AudioPluginInstance& plugin, Format format, int group, int role)
    {
        using namespace zela::hosting::state;
        ASSERT_TRUE (zela::hosting::state::link (plugin, format, group, role));

        juce::MemoryBlock hostState;
        plugin.getStateInformation (hostState);
        const auto loaded = pluginBytes (format, hostState);
        const std::string saved (static_cast<const char*> (loaded.getData()), loaded.getSize());
        EXPECT_NE (saved.find ("linkGroup=\"" + std::to_string (group) + "\""), std::string::npos) << saved;
    }

    /** Presses the plug-in window's ALIGN button with the X server's own pointer. */
    void pressAlign (juce::AudioPluginInstance& plugin)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin.createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->setTopLeftPosition (100, 100);
        window->addToDesktop (0);
        window->setVisible (true);
        for (int turn = 0; turn < 30 && window->getWidth() != 560; ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

        const auto at = window->getScreenPosition() + juce::Point<int> (300, 75);
        auto* x = XOpenDisplay (nullptr);
        ASSERT_NE (x, nullptr);
        XTestFakeMotionEvent (x, -1, at.x, at.y, CurrentTime);
        XSync (x, False);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        XTestFakeButtonEvent (x, 1, True, CurrentTime);
        XSync (x, False);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        XTestFakeButtonEvent (x, 1, False, CurrentTime);
        XSync (x, False);
        XCloseDisplay (x);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    }

    struct Player
    {
        juce::AudioPluginInstance* plugin;
        const std::vector<float>* main;
        const std::vector<float>* sidechain;
    };

    /** Plays every player's signals block by block on one timeline, with turns of the message loop. */
    void play (std::vector<Player>& players, TimelineHead& head, int start, int count)
    {
        juce::AudioBuffer<float> buffer (4, block);
        juce::MidiBuffer midi;
        for (int offset = start; offset + block <= start + count; offset += block)
        {
            for (auto& player : players)
            {
                for (int ch = 0; ch < 4; ++ch)
                    buffer.copyFrom (ch, 0, (ch < 2 ? *player.main : *player.sidechain).data() + offset, block);
                player.plugin->processBlock (buffer, midi);
            }
            head.position += block;
            head.changed = false;
            if ((offset / block) % 20 == 0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }
}

class LinkedInstances : public ::testing::TestWithParam<Format>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto plugin = zela::hosting::loadBuiltPlugin (GetParam(), error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin != nullptr)
            plugin->setPlayHead (&head);
        return plugin;
    }

    /** A reference and a track linked in group A, and a routed track linked in group B whose
        reference plays something else, align together: the linked track exactly as the routed
        one, the routed one to its sidechain. */
    void alignLinkedAndRouted();

    TemporaryUserFolders folders;
    TimelineHead head;
};

void LinkedInstances::alignLinkedAndRouted()
{
    const Signals signals (-23.7, 11), other (80.0, 4);
    const std::vector<float> silence (signals.track.size(), 0.0f);

    auto reference = load(), linkedTrack = load(), otherReference = load(), routedTrack = load();
    ASSERT_TRUE (reference && linkedTrack && otherReference && routedTrack);
    link (*reference, GetParam(), 1, 1);
    link (*linkedTrack, GetParam(), 1, 0);
    link (*otherReference, GetParam(), 2, 1);
    link (*routedTrack, GetParam(), 2, 0);   // its group's reference plays something else

    // The routed track hears its sidechain before ALIGN; nothing else plays.
    std::vector<Player> preRoll { { routedTrack.get(), &silence, &signals.reference } };
    play (preRoll, head, 0, block * 8);

    auto* linkedDelay = findParameter (*linkedTrack, "Delay");
    auto* routedDelay = findParameter (*routedTrack, "Delay");
    const float before = linkedDelay->getValue();
    pressAlign (*routedTrack);
    pressAlign (*linkedTrack);

    std::vector<Player> players { { reference.get(), &signals.reference, &silence },
                                  { otherReference.get(), &other.reference, &silence },
                                  { linkedTrack.get(), &signals.track, &silence },
                                  { routedTrack.get(), &signals.track, &signals.reference } };
    head.changed = true;   // the transport starts
    play (players, head, 0, (int) signals.track.size());

    for (int turn = 0; turn < 100 && (linkedDelay->getValue() == before || routedDelay->getValue() == before); ++turn)
    {
        zela::hosting::settle (*linkedTrack);
        zela::hosting::settle (*routedTrack);
    }

    const auto ms = [] (juce::AudioProcessorParameter* p) { return p->getValue() * 20.0f - 10.0f; };
    EXPECT_NEAR (ms (routedDelay), -23.7f * 1000.0f / (float) rate, 0.002f);
    EXPECT_EQ (linkedDelay->getValue(), routedDelay->getValue());
}

TEST_P (LinkedInstances, ATrackAlignsToItsLinkedReferenceExactlyAsARoutedOneAndARoutedSidechainWins)
{
    alignLinkedAndRouted();
}

// JUCE's LV2 wrapper once forgot the position after every block: with a host that sends one only
// when its transport changes, linked LV2 instances never paired.
TEST_P (LinkedInstances, AHostThatReportsThePositionOnlyOnAChangeStillLinks)
{
    if (GetParam() != Format::lv2)
        GTEST_SKIP() << "VST3 hosts give the position with every block";

    head.onlyChanges = true;
    alignLinkedAndRouted();
}

// One ALIGN in the reference's window aligns four tracks at different delays, none of them routed.
TEST_P (LinkedInstances, OneAlignInTheReferenceAlignsAGroupOfFourTracks)
{
    const std::vector<double> delays { 10.0, 25.5, -30.0, 45.0 };
    const zela::testing::NoiseSpec spec { rate, (int) (rate * 4.0), 30.0, 20000.0, 17, 0.1 };
    const auto referenceSignal = zela::testing::bandNoise (spec, 60.0);
    const std::vector<float> silence (referenceSignal.size(), 0.0f);

    auto reference = load();
    ASSERT_TRUE (reference);
    link (*reference, GetParam(), 3, 1);
    std::vector<Player> players { { reference.get(), &referenceSignal, &silence } };

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> tracks;
    std::vector<std::vector<float>> trackSignals;
    trackSignals.reserve (delays.size());
    for (const auto delay : delays)
    {
        tracks.push_back (load());
        ASSERT_TRUE (tracks.back());
        link (*tracks.back(), GetParam(), 3, 0);
        trackSignals.push_back (zela::testing::bandNoise (spec, 60.0 - delay));
        players.push_back ({ tracks.back().get(), &trackSignals.back(), &silence });
    }

    pressAlign (*reference);
    head.changed = true;
    play (players, head, 0, (int) referenceSignal.size());

    const auto ms = [] (juce::AudioPluginInstance& p) { return findParameter (p, "Delay")->getValue() * 20.0f - 10.0f; };
    const auto anyUnmoved = [&] { return std::any_of (tracks.begin(), tracks.end(), [&] (auto& t) { return ms (*t) == 0.0f; }); };
    for (int turn = 0; turn < 100 && anyUnmoved(); ++turn)
        for (auto& track : tracks)
            zela::hosting::settle (*track);

    for (size_t i = 0; i < tracks.size(); ++i)
        EXPECT_NEAR (ms (*tracks[i]), delays[i] * 1000.0 / rate, 0.002) << i;
    EXPECT_EQ (ms (*reference), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Formats, LinkedInstances, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& testInfo) { return zela::hosting::formatName (testInfo.param).toStdString(); });
