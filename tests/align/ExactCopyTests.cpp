// The aligned copy of a WAV or AIFF file keeps every byte outside its samples, and a whole-sample
// move copies the stored samples themselves: moved, negated where the polarity flips (the most
// negative integer saturating), never rounded.

#include "AlignedTrackWriter.h"
#include "AlignerTest.h"
#include "PcmFixtures.h"

#include <climits>

namespace
{
using zela::align::AlignedTrackWriter;
using zela::align::openAudioInput;

struct ExactCase
{
    const char* container;   // "wav" or "aiff"
    PcmFormat format;
    int channels;
};

void PrintTo (const ExactCase& c, std::ostream* os) { *os << c.container << " " << c.format.bits << (c.format.isFloat ? "-bit float" : "-bit") << " x" << c.channels; }

struct Move
{
    double delay;
    bool inverted;
};

zela::AlignResult clearMatch (const Move& move)
{
    zela::AlignResult result;
    result.found = true;
    result.quality = 2;
    result.delaySamples = move.delay;
    result.inverted = move.inverted;
    return result;
}

double negated (double value, const PcmFormat& format)
{
    if (format.isFloat)
        return -value;

    const double largest = std::ldexp (1.0, format.bits - 1) - 1.0;
    return std::min (-value, largest);
}

/** What a move makes of interleaved values: frame i holds frame i - delay, negated where the
    polarity flips, silence where there is no such frame. */
std::vector<double> movedValues (const std::vector<double>& values, const ExactCase& c, const Move& move)
{
    const int frames = (int) values.size() / c.channels;
    const auto shift = (int) move.delay;
    std::vector<double> moved (values.size());

    for (int frame = 0; frame < frames; ++frame)
        for (int ch = 0; ch < c.channels; ++ch)
        {
            const int from = frame - shift;
            const double original = from >= 0 && from < frames ? values[(size_t) (from * c.channels + ch)] : 0.0;
            moved[(size_t) (frame * c.channels + ch)] = move.inverted ? negated (original, c.format) : original;
        }

    return moved;
}

class ExactCopies : public Aligner, public ::testing::WithParamInterface<ExactCase>
{
protected:
    bool isWav() const { return juce::String (GetParam().container) == "wav"; }

    /** The fixture of the case's container and format holding `values`, written as NAME.wav or NAME.aiff. */
    juce::File writeFixture (const juce::String& name, const std::vector<double>& values) const
    {
        const auto& c = GetParam();
        const auto bytes = isWav() ? wavWithChunks (c.format, c.channels, values) : aiffWithChunks (c.format, c.channels, values);
        const auto file = folder.getChildFile (name + "." + c.container);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** Writes the fixture, aligns it by `result` and returns the input's and the copy's bytes. */
    std::pair<juce::MemoryBlock, juce::MemoryBlock> copy (const zela::AlignResult& result, const std::vector<double>& values)
    {
        const auto input = writeFixture ("track", values);
        juce::MemoryBlock bytes, written;
        input.loadFileAsData (bytes);

        juce::String error;
        auto opened = openAudioInput (input.getFullPathName().toStdString(), "track", error);
        EXPECT_TRUE (opened.has_value()) << error;

        if (opened)
        {
            const auto output = folder.getChildFile ("copy").getFullPathName().toStdString();
            EXPECT_TRUE (AlignedTrackWriter (*opened, result).writeTo (output, error)) << error;
            folder.getChildFile ("copy").loadFileAsData (written);
        }

        return { bytes, written };
    }

    /** The copy has every byte of the input outside its samples, and exactly the expected samples. */
    void expectTheCopyHolds (const juce::MemoryBlock& input, const juce::MemoryBlock& output, const std::vector<double>& expected) const
    {
        ASSERT_EQ (output.getSize(), input.getSize());

        const auto [offset, size] = payloadOf (input);
        ASSERT_GT (size, 0u);
        EXPECT_EQ (std::memcmp (input.getData(), output.getData(), offset), 0) << "the header and the chunks before the samples";
        EXPECT_EQ (std::memcmp (static_cast<const char*> (input.getData()) + offset + size,
                                static_cast<const char*> (output.getData()) + offset + size, input.getSize() - offset - size), 0)
            << "the chunks after the samples";

        const auto& format = GetParam().format;
        const int bytes = format.bits / 8;
        const auto* written = static_cast<const std::uint8_t*> (output.getData()) + offset;
        int wrong = 0;

        for (size_t i = 0; i < expected.size(); ++i)
            wrong += readSample (written + i * (size_t) bytes, format, ! isWav(), isWav() && format.bits == 8) != expected[i] ? 1 : 0;

        EXPECT_EQ (wrong, 0) << "samples that differ from the moved input";
    }
};

TEST_P (ExactCopies, AWholeSampleMoveCopiesTheStoredSamplesAndEveryOtherByte)
{
    const auto& c = GetParam();
    const auto values = noiseValues (c.format, 3000 * c.channels, c.format.bits);

    for (const auto& move : { Move { -37.0, true }, Move { 5.0, false }, Move { 480.0, true } })
    {
        SCOPED_TRACE (move.delay);
        const auto [input, output] = copy (clearMatch (move), values);
        expectTheCopyHolds (input, output, movedValues (values, c, move));
    }
}

// The estimate of a file moved by whole samples lands a hair off the whole number (-7.0000019 for
// 7): through zela-align, the copy is still the stored samples, moved.
TEST_P (ExactCopies, AWholeSampleMoveFoundInTheFilesIsWrittenExactly)
{
    const auto& c = GetParam();
    const auto referenceValues = noiseValues (c.format, 48000 * 3 * c.channels, 5);

    for (const auto& move : { Move { -7.0, true }, Move { 12.0, false } })
    {
        SCOPED_TRACE (move.delay);
        const auto trackValues = movedValues (referenceValues, c, { -move.delay, move.inverted });
        const auto reference = writeFixture ("ref", referenceValues), track = writeFixture ("track", trackValues);

        const auto run = runAligner ({ "--json", "--reference", reference.getFullPathName(), track.getFullPathName(), "--write-dir", path ("out") });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        const auto json = juce::JSON::parse (run.output);
        ASSERT_EQ ((int) json["quality"], 2) << run.output;
        ASSERT_FALSE ((bool) json["phase"]) << run.output;
        EXPECT_NEAR ((double) json["delaySamples"], move.delay, 0.001) << run.output;
        EXPECT_EQ ((bool) json["inverted"], move.inverted) << run.output;

        juce::MemoryBlock input, output;
        track.loadFileAsData (input);
        folder.getChildFile ("out").getChildFile (track.getFileName()).loadFileAsData (output);
        expectTheCopyHolds (input, output, movedValues (trackValues, c, move));
    }
}

TEST_P (ExactCopies, AnUnchangedTrackIsAByteCopy)
{
    const auto values = noiseValues (GetParam().format, 2000 * GetParam().channels, 7);

    for (const auto& result : { zela::AlignResult {}, clearMatch ({ 0.0, false }) })
    {
        const auto [input, output] = copy (result, values);
        EXPECT_TRUE (input == output);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Formats, ExactCopies,
    ::testing::Values (ExactCase { "wav", { 8, false }, 1 }, ExactCase { "wav", { 16, false }, 2 }, ExactCase { "wav", { 24, false }, 2 },
                       ExactCase { "wav", { 32, false }, 1 }, ExactCase { "wav", { 32, true }, 2 }, ExactCase { "wav", { 64, true }, 1 },
                       ExactCase { "aiff", { 8, false }, 1 }, ExactCase { "aiff", { 16, false }, 2 }, ExactCase { "aiff", { 24, false }, 1 },
                       ExactCase { "aiff", { 32, true }, 2 }),
    [] (const auto& testCase) { return std::string (testCase.param.container) + std::to_string (testCase.param.format.bits) + (testCase.param.format.isFloat ? "float" : "int")
                                   + "x" + std::to_string (testCase.param.channels); });

// FLAC goes through JUCE's encoder, so only the decoded samples can be compared: a whole-sample
// move gives exactly the input's, moved and negated, at 16 and 24 bits.
TEST_F (Aligner, AWholeSampleMoveOfAFlacKeepsItsSamplesExactly)
{
    for (const int bits : { 16, 24 })
    {
        auto signal = zela::testing::bandNoise ({ 48000.0, 20000, 30.0, 20000.0, 5, 0.5 });
        signal[100] = -1.0f;   // the most negative value
        writeAudio (folder.getChildFile ("track.flac"), signal, 48000.0, 2, bits);

        juce::String error;
        auto opened = openAudioInput (path ("track.flac").toStdString(), "track", error);
        ASSERT_TRUE (opened.has_value()) << error;
        ASSERT_TRUE (AlignedTrackWriter (*opened, clearMatch ({ -12.0, true })).writeTo (path ("copy.flac").toStdString(), error)) << error;

        const auto original = readerFor (folder.getChildFile ("track.flac")), copied = readerFor (folder.getChildFile ("copy.flac"));
        ASSERT_NE (copied, nullptr);
        EXPECT_EQ (copied->getFormatName(), "FLAC file");
        EXPECT_EQ (copied->bitsPerSample, (unsigned) bits);
        ASSERT_EQ (copied->lengthInSamples, original->lengthInSamples);

        const int length = (int) original->lengthInSamples;
        std::vector<int> before ((size_t) length), after ((size_t) length);
        int* beforeChannels[] = { before.data() };
        int* afterChannels[] = { after.data() };
        original->read (beforeChannels, 1, 0, length, false);
        copied->read (afterChannels, 1, 0, length, false);
        int wrong = 0;

        for (int i = 0; i < length; ++i)
        {
            const int source = i + 12 < length ? before[(size_t) (i + 12)] : 0;
            wrong += after[(size_t) i] != (source == INT_MIN ? INT_MAX >> (32 - bits) << (32 - bits) : -source) ? 1 : 0;
        }

        EXPECT_EQ (wrong, 0) << bits << "-bit";
    }
}

} // namespace
