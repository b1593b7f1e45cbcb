#include <gtest/gtest.h>
#include "HostedBundle.h"
#include "HostedState.h"
#include "TemporaryUserFolders.h"

#include <cstring>
#include <string>

// Hands the built plug-ins copies of their own saved state with bytes damaged in every part of
// the stream, as a damaged project file would: the host survives every one, a damaged trailer of
// the VST3 wrapper costs none of the plug-in's settings, and the clean state still loads.

using zela::hosting::Format;
using zela::hosting::findParameter;
using namespace zela::hosting::state;

namespace
{
    constexpr float savedDelay = 0.3f, otherDelay = 0.8f;
    const char* const privateDataMark = "JUCEPrivateData";

    /** A stretch of the plug-in's own state bytes. */
    struct Part
    {
        const char* name;
        size_t begin, end;
    };

    /** The parts of the plug-in's state: the binary XML container, then (VST3 only) the wrapper's
        trailer: a zero int64, its private data, the private data's 64-bit size and the mark. */
    std::vector<Part> partsOf (const juce::MemoryBlock& state, Format format)
    {
        const size_t xmlEnd = 8 + readLittleEndian32 (state, 4);
        std::vector<Part> parts { { "container header", 0, 8 }, { "XML", 8, xmlEnd }, { "terminator", xmlEnd, xmlEnd + 1 } };

        if (format == Format::vst3)
        {
            const size_t markAt = state.getSize() - std::strlen (privateDataMark), sizeAt = markAt - 8;
            parts.push_back ({ "trailer zero", xmlEnd + 1, xmlEnd + 9 });
            parts.push_back ({ "private data", xmlEnd + 9, sizeAt });
            parts.push_back ({ "private data size", sizeAt, markAt });
            parts.push_back ({ "mark", markAt, markAt + std::strlen (privateDataMark) });
        }
        return parts;
    }

    /** Copies of the state with one to three random bytes of the part changed. */
    std::vector<juce::MemoryBlock> byteChanges (const juce::MemoryBlock& state, const Part& part, juce::Random& random, int count)
    {
        std::vector<juce::MemoryBlock> damaged;
        for (int i = 0; i < count; ++i)
        {
            auto copy = state;
            for (int changes = 1 + random.nextInt (3); --changes >= 0;)
                copy[part.begin + (size_t) random.nextInt ((int) (part.end - part.begin))] = (char) random.nextInt (256);
            damaged.push_back (std::move (copy));
        }
        return damaged;
    }

    /** Copies of the VST3 state whose trailer claims a private data size that does not fit. */
    std::vector<juce::MemoryBlock> impossiblePrivateSizes (const juce::MemoryBlock& state)
    {
        const auto sizeAt = state.getSize() - std::strlen (privateDataMark) - 8;
        std::vector<juce::MemoryBlock> damaged;
        for (const uint64_t size : { (uint64_t) state.getSize(), (uint64_t) state.getSize() - 23, (uint64_t) 0x7fffffff,
                                     (uint64_t) 1 << 32, (uint64_t) 1 << 40, (uint64_t) 1 << 63, ~(uint64_t) 0 })
        {
            auto copy = state;
            const auto stored = juce::ByteOrder::swapIfBigEndian (size);
            copy.copyFrom (&stored, (int) sizeAt, sizeof (stored));
            damaged.push_back (std::move (copy));
        }
        return damaged;
    }

    /** Every shorter copy of the state. */
    std::vector<juce::MemoryBlock> truncations (const juce::MemoryBlock& state)
    {
        std::vector<juce::MemoryBlock> damaged;
        for (size_t size = 0; size < state.getSize(); ++size)
            damaged.emplace_back (state.getData(), size);
        return damaged;
    }
}

class CorruptState : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = zela::hosting::loadBuiltPlugin (GetParam(), error);
        ASSERT_NE (plugin, nullptr) << error;

        delay = findParameter (*plugin, "Delay");
        ASSERT_NE (delay, nullptr);
        delay->setValueNotifyingHost (savedDelay);
        zela::hosting::settle (*plugin);
        plugin->getStateInformation (hostState);

        pluginBytes = zela::hosting::state::pluginBytes (GetParam(), hostState);
        ASSERT_GT (pluginBytes.getSize(), 9u);
        ASSERT_EQ (readLittleEndian32 (pluginBytes, 0), 0x21324356u);   // "VC2!"
    }

    juce::MemoryBlock hostStateWith (const juce::MemoryBlock& bytes) const
    {
        return withPluginBytes (GetParam(), hostState, bytes);
    }

    void load (const juce::MemoryBlock& bytes)
    {
        const auto state = hostStateWith (bytes);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    }

    /** Loads every damaged copy, then checks that the plug-in still runs and the clean state loads. */
    void survivesAndRestores (const std::vector<juce::MemoryBlock>& damaged)
    {
        for (const auto& bytes : damaged)
            load (bytes);

        delay->setValueNotifyingHost (otherDelay);
        zela::hosting::settle (*plugin);
        load (pluginBytes);
        zela::hosting::settle (*plugin);
        EXPECT_NEAR (delay->getValue(), savedDelay, 1e-4f);
    }

    TemporaryUserFolders folders;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioProcessorParameter* delay = nullptr;
    juce::MemoryBlock hostState, pluginBytes;
};

TEST_P (CorruptState, SurvivesChangedBytesInEveryPart)
{
    juce::Random random (12);
    for (const auto& part : partsOf (pluginBytes, GetParam()))
    {
        SCOPED_TRACE (part.name);
        survivesAndRestores (byteChanges (pluginBytes, part, random, 200));
    }
}

TEST_P (CorruptState, SurvivesEveryTruncation)
{
    survivesAndRestores (truncations (pluginBytes));
}

// Text that once made JUCE's XML parser loop for ever, and text that took it past the end of the
// text: bytes that are not valid UTF-8, a character escape cut off by the end.
TEST_P (CorruptState, SurvivesDamagedXmlText)
{
    const std::string texts[] = { "<?xml version=\"1.0\"?> <ZELA band=\"1\"><?x?>0</ZELA>",
                                  "<ZELA band=\"1\"><PARAM id=\"delay\" value=\"1\"/><?x",
                                  "<ZELA band=\"1\"><\xf0",
                                  "<?xml version=\"1.0\"?>\xff\xfe<ZELA/>",
                                  "<ZELA band=\"1\"><PARAM v&#x" };
    std::vector<juce::MemoryBlock> damaged;
    for (const auto& text : texts)
        damaged.push_back (withXmlText (pluginBytes, text.data(), text.size()));

    survivesAndRestores (damaged);
}

TEST_P (CorruptState, DamagedWrapperTrailerKeepsThePluginSettings)
{
    if (GetParam() != Format::vst3)
        GTEST_SKIP() << "only the VST3 wrapper appends a trailer";

    auto damaged = impossiblePrivateSizes (pluginBytes);
    damaged.push_back (pluginBytes);
    damaged.back()[pluginBytes.getSize() - 1] = 'X';   // the mark no longer matches

    for (const auto& bytes : damaged)
    {
        delay->setValueNotifyingHost (otherDelay);
        zela::hosting::settle (*plugin);
        load (bytes);
        zela::hosting::settle (*plugin);
        EXPECT_NEAR (delay->getValue(), savedDelay, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, CorruptState, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& testInfo) { return zela::hosting::formatName (testInfo.param).toStdString(); });
