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
std::vector<double> movedValues (const std::vector<double>& values, const PcmFormat& format, int channels, const Move& move)
{
    const int frames = (int) values.size() / channels;
    const auto shift = (int) move.delay;
    std::vector<double> moved (values.size());

    for (int frame = 0; frame < frames; ++frame)
        for (int ch = 0; ch < channels; ++ch)
        {
            const int from = frame - shift;
            const double original = from >= 0 && from < frames ? values[(size_t) (from * channels + ch)] : 0.0;
            moved[(size_t) (frame * channels + ch)] = move.inverted ? negated (original, format) : original;
        }

    return moved;
}

/** How many of the stored samples from `stored` on differ from `expected`. */
int samplesDiffering (const std::uint8_t* stored, const std::vector<double>& expected, const PcmFormat& format, bool bigEndian, bool offsetBinary)
{
    int wrong = 0;

    for (size_t i = 0; i < expected.size(); ++i)
        wrong += readSample (stored + i * (size_t) (format.bits / 8), format, bigEndian, offsetBinary) != expected[i] ? 1 : 0;

    return wrong;
}

/** Aligns a file by `result` through the writer, into "copy" beside it, and returns the copy's bytes. */
juce::MemoryBlock alignedCopy (const juce::File& input, const zela::AlignResult& result)
{
    juce::String error;
    auto opened = openAudioInput (input.getFullPathName().toStdString(), "track", error);
    EXPECT_TRUE (opened.has_value()) << error;
    juce::MemoryBlock written;

    if (opened)
    {
        const auto output = input.getSiblingFile ("copy");
        EXPECT_TRUE (AlignedTrackWriter (*opened, result).writeTo (output.getFullPathName().toStdString(), error)) << error;
        output.loadFileAsData (written);
    }

    return written;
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
        juce::MemoryBlock bytes;
        input.loadFileAsData (bytes);
        return { bytes, alignedCopy (input, result) };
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
        EXPECT_EQ (samplesDiffering (static_cast<const std::uint8_t*> (output.getData()) + offset, expected, format, ! isWav(), isWav() && format.bits == 8), 0)
            << "samples that differ from the moved input";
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
        expectTheCopyHolds (input, output, movedValues (values, c.format, c.channels, move));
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
        const auto trackValues = movedValues (referenceValues, c.format, c.channels, { -move.delay, move.inverted });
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
        expectTheCopyHolds (input, output, movedValues (trackValues, c.format, c.channels, move));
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

// A float WAV whose fmt chunk is the bare 16 bytes is written with a cbSize of 0 (18 bytes), so
// that other readers do not warn, and no fact chunk is added; every other chunk is kept byte for
// byte, and the RIFF size counts the two bytes. A file cut short in its samples is corrected too.
struct ShortFormatCase
{
    const char* what;
    PcmFormat format;
    bool cutShort;
};

void PrintTo (const ShortFormatCase& c, std::ostream* os) { *os << c.what; }

class FloatWithoutCbSize : public Aligner, public ::testing::WithParamInterface<ShortFormatCase> {};

TEST_P (FloatWithoutCbSize, IsWrittenWithAFullFormatChunk)
{
    const auto& c = GetParam();
    const int channels = 2;
    auto values = noiseValues (c.format, 3000 * channels, 17);
    auto input = wavWithChunks (c.format, channels, values, WavFormatChunk::shortest);
    const auto [offset, size] = payloadOf (input);
    ASSERT_EQ (chunksOf (input)[0].size, 16u);

    if (c.cutShort)
    {
        const int framesLeft = 1234;
        input.setSize (offset + (size_t) (framesLeft * channels * c.format.bits / 8) + 3);
        values.resize ((size_t) (framesLeft * channels));
    }

    const auto file = folder.getChildFile ("track.wav");
    file.replaceWithData (input.getData(), input.getSize());
    const Move move { -37.0, true };
    const auto output = alignedCopy (file, clearMatch (move));

    const auto before = chunksOf (input), after = chunksOf (output);
    ASSERT_EQ (after.size(), before.size());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (output.getData()) + 4), output.getSize() - 8) << "the RIFF size";
    const auto* in = static_cast<const std::uint8_t*> (input.getData());
    const auto* out = static_cast<const std::uint8_t*> (output.getData());

    for (size_t i = 0; i < after.size(); ++i)
    {
        const auto& was = before[i];
        const auto& is = after[i];
        SCOPED_TRACE (is.id);
        EXPECT_EQ (is.id, was.id);

        if (is.id == "fmt ")
        {
            ASSERT_EQ (is.size, 18u);
            EXPECT_EQ (std::memcmp (out + is.body, in + was.body, 16), 0);
            EXPECT_EQ (out[is.body + 16] | out[is.body + 17], 0) << "cbSize";
        }
        else if (is.id == "data")
        {
            ASSERT_EQ (is.size, values.size() * (size_t) (c.format.bits / 8));
            EXPECT_EQ (samplesDiffering (out + is.body, movedValues (values, c.format, channels, move), c.format, false, false), 0);
        }
        else
        {
            ASSERT_EQ (is.size, was.size);
            EXPECT_EQ (std::memcmp (out + is.body, in + was.body, is.size), 0);
        }
    }

    // Written without change, the file is copied as it is, its short fmt chunk included.
    if (! c.cutShort)
    {
        EXPECT_TRUE (alignedCopy (file, {}) == input);
    }
}

INSTANTIATE_TEST_SUITE_P (
    ShortFormat, FloatWithoutCbSize,
    ::testing::Values (ShortFormatCase { "32-bit float", { 32, true }, false }, ShortFormatCase { "64-bit float", { 64, true }, false },
                       ShortFormatCase { "32-bit float cut short", { 32, true }, true }),
    [] (const auto& testCase) { return juce::String (testCase.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789").toStdString(); });

// RF64, which the copy does not take apart, is written with a header made afresh: an ordinary
// RIFF WAV, its samples still moved exactly. A 32-bit integer one, which such a header would store
// as floats, is refused and named, and the run says that a track failed.
class Rf64Tracks : public Aligner
{
protected:
    /** Writes ref.wav and track.wav, mono RF64, the track late by 7 samples and inverted; returns the track's values. */
    std::vector<double> writeRf64Pair (const PcmFormat& format) const
    {
        const auto referenceValues = noiseValues (format, 48000 * 3, 5);
        const auto trackValues = movedValues (referenceValues, format, 1, { 7.0, true });

        for (const auto& [name, values] : { std::pair { "ref.wav", referenceValues }, std::pair { "track.wav", trackValues } })
        {
            const auto bytes = rf64From (wavWithChunks (format, 1, values));
            folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
        }

        return trackValues;
    }

    AlignerRunResult alignTheTrack() const
    {
        return runAligner ({ "--reference", path ("ref.wav"), path ("track.wav"), "--write-dir", path ("out") });
    }
};

TEST_F (Rf64Tracks, AreWrittenAsRiffWavWithTheirSamplesMovedExactly)
{
    for (const int bits : { 16, 24 })
    {
        SCOPED_TRACE (bits);
        const PcmFormat format { bits, false };
        const auto trackValues = writeRf64Pair (format);

        const auto run = alignTheTrack();
        ASSERT_EQ (run.exitCode, 0) << run.output;

        juce::MemoryBlock output;
        folder.getChildFile ("out/track.wav").loadFileAsData (output);
        ASSERT_GT (output.getSize(), 12u);
        EXPECT_EQ (std::memcmp (output.getData(), "RIFF", 4), 0);
        const auto [offset, size] = payloadOf (output);
        ASSERT_EQ (size, trackValues.size() * (size_t) (bits / 8));
        EXPECT_EQ (samplesDiffering (static_cast<const std::uint8_t*> (output.getData()) + offset,
                                     movedValues (trackValues, format, 1, { -7.0, true }), format, false, false), 0);
    }
}

TEST_F (Rf64Tracks, OfThirtyTwoBitIntegersAreRefusedAndNamed)
{
    writeRf64Pair ({ 32, false });

    const auto run = alignTheTrack();

    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("track.wav': a WAV file of 32-bit integer samples")) << run.output;
    EXPECT_FALSE (folder.getChildFile ("out/track.wav").exists());
}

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
