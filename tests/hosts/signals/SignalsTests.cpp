// The host tests' audio helpers: a wrong lag or sign here would pass or fail every host check.

#include "FloatWav.h"
#include "JuceState.h"
#include "Lag.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>


namespace
{
using namespace zela::hosts;

// The source delayed by `lag` samples, scaled, over another signal at a tenth of its level.
std::vector<float> recordingOf (const std::vector<float>& source, int lag, float gain)
{
    auto other = whiteNoise (8, source.size() + 600);
    for (auto& sample : other)
        sample *= 0.1f;
    for (std::size_t i = 0; i < source.size(); ++i)
        other[i + static_cast<std::size_t> (lag)] += gain * source[i];
    return other;
}

struct Case
{
    int lag;
    float gain;
};

class FindSource : public ::testing::TestWithParam<Case> {};

TEST_P (FindSource, findsTheLagAndTheSignedGain)
{
    const auto source = whiteNoise (7, 8000);
    const auto match = findSource (recordingOf (source, GetParam().lag, GetParam().gain), source, 600);
    EXPECT_EQ (match.lag, GetParam().lag);
    EXPECT_NEAR (match.gain, GetParam().gain, 0.02);
}

INSTANTIATE_TEST_SUITE_P (LagsAndPolarities, FindSource,
                          ::testing::Values (Case { 0, 1.0f }, Case { 48, 1.0f }, Case { 496, -1.0f }, Case { 544, 0.5f }));

TEST (FloatWav, keepsEveryChannelAndSample)
{
    const Channels written { whiteNoise (7, 100), whiteNoise (7, 100) };
    const auto file = juce::File::createTempFile (".wav");
    writeFloatWav (file.getFullPathName().toStdString(), written, 48000);
    EXPECT_EQ (readFloatWav (file.getFullPathName().toStdString()), written);
    file.deleteFile();
}

TEST (FloatWav, refusesChannelsOfDifferentLengths)
{
    const auto file = juce::File::createTempFile (".wav");
    EXPECT_THROW (writeFloatWav (file.getFullPathName().toStdString(), { whiteNoise (7, 100), whiteNoise (7, 99) }, 48000), std::runtime_error);
    file.deleteFile();
}

TEST (FloatWav, refusesWhatIsNotFloatAudio)
{
    const auto file = juce::File::createTempFile (".wav");
    file.replaceWithText ("RIFF....WAVEdata");
    EXPECT_THROW (readFloatWav (file.getFullPathName().toStdString()), std::runtime_error);
    EXPECT_THROW (readFloatWav ("/nonexistent.wav"), std::runtime_error);
    file.deleteFile();
}

// The LV2 wrapper hands the stored text to MemoryBlock::fromBase64Encoding, then the plug-in reads
// the block with getXmlFromBinary: the text must survive both.
TEST (JuceState, readsBackAsThePluginReadsItsState)
{
    const std::string xml = "<ZELA band=\"0\" listen=\"1\"><PARAM id=\"delay\" value=\"2.5\"/></ZELA>";
    juce::MemoryBlock block;
    ASSERT_TRUE (block.fromBase64Encoding (juce::String (juceStateString (xml))));

    const auto parsed = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->isEquivalentTo (juce::parseXML (juce::String (xml)).get(), false));
}
} // namespace
