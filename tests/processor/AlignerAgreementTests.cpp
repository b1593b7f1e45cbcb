// zela-align and the plug-in's ALIGN agree to the last bit. A stem that starts late is heard by
// zela-align from the first frame where both signals play; the plug-in with ALIGN pressed at that
// moment, as the music starts, gives the very same result.

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "MaterialPlayer.h"
#include "MessagePump.h"
#include "ProcessorHarness.h"

using zela::AlignState;
using zela::test::Material;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int hostBlock = 512;

    /** A mono WAV of 32-bit floats: the very samples the plug-in is given. */
    void writeFloatWav (const juce::File& file, const std::vector<float>& signal)
    {
        juce::WavAudioFormat wav;
        file.deleteFile();
        auto stream = file.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (stream != nullptr ? wav.createWriterFor (stream.get(), rate, 1, 32, {}, 0) : nullptr);
        ASSERT_NE (writer, nullptr);
        stream.release();
        const float* channels[] = { signal.data() };
        ASSERT_TRUE (writer->writeFromFloatArrays (channels, 1, (int) signal.size()));
    }

    /** zela-align --json on the pair, parsed; standard error goes with it on a failure. */
    juce::var alignWithTheCommandLine (const juce::File& reference, const juce::File& track)
    {
        juce::ChildProcess process;
        const juce::StringArray command { ZELA_ALIGN_BINARY, "--json", "--reference", reference.getFullPathName(), track.getFullPathName() };
        EXPECT_TRUE (process.start (command));
        const auto output = process.readAllProcessOutput();
        EXPECT_TRUE (process.waitForProcessToFinish (60000));
        EXPECT_EQ (process.getExitCode(), 0u) << output;
        return juce::JSON::parse (output);
    }

    /** The material from sample `first` on. */
    Material from (const Material& material, int first)
    {
        Material rest (0.0, false, 0.0);
        rest.track.assign (material.track.begin() + first, material.track.end());
        rest.reference.assign (material.reference.begin() + first, material.reference.end());
        return rest;
    }
}

TEST (AlignerAgreement, ALateStemGivesWhatAlignPressedAsTheMusicStartsGives)
{
    // Fourteen seconds of silence in both, then the music, which lags by -23.7 samples, inverted.
    Material late (-23.7, true, 4.0, 11);
    const int silence = (int) rate * 14;
    late.track.insert (late.track.begin(), (size_t) silence, 0.0f);
    late.reference.insert (late.reference.begin(), (size_t) silence, 0.0f);

    const juce::TemporaryFile referenceFile (".wav"), trackFile (".wav");
    writeFloatWav (referenceFile.getFile(), late.reference);
    writeFloatWav (trackFile.getFile(), late.track);
    const auto json = alignWithTheCommandLine (referenceFile.getFile(), trackFile.getFile());
    ASSERT_TRUE (json.hasProperty ("startSeconds")) << juce::JSON::toString (json);
    const auto start = (int) std::llround ((double) json["startSeconds"] * rate);
    ASSERT_GT (start, silence - 4096);
    ASSERT_LE (start, silence);

    // The plug-in plays the silence idle, then ALIGN is pressed there and the rest plays.
    zela::test::ProcessorHarness harness (rate, hostBlock, juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono());
    zela::test::MaterialPlayer player (harness, hostBlock);
    auto& processor = *harness.processor;
    player.processRange (late, 0, start);
    processor.startAlign();

    for (int i = 0; i < 1000 && processor.getAlignState() == AlignState::listening && ! processor.isCapturing(); ++i)
        zela::test::pumpMessages (2);

    ASSERT_TRUE (processor.isCapturing());
    player.play (from (late, start), 16.0);

    ASSERT_EQ (processor.getAlignState(), AlignState::applied);
    const auto plugIn = processor.getLastAlignResult();
    EXPECT_EQ ((double) json["delaySamples"], plugIn.delaySamples);
    EXPECT_EQ ((bool) json["inverted"], plugIn.inverted);
    EXPECT_EQ ((int) json["quality"], plugIn.quality);
    EXPECT_EQ ((double) json["confidence"], plugIn.confidence);
    EXPECT_EQ ((double) json["sigmaSamples"], plugIn.sigmaSamples);
}
