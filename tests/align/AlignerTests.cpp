/*
 * Runs the built zela-align as a separate process on synthetic noise files and judges it by its
 * exit code, its printed text or JSON, and the files it writes. A test first writes a reference
 * and one or more tracks into the fixture's private folder, then passes their full paths to
 * runAligner. The known shift, polarity or phase turn put into the pair is what the output must
 * report. Where a track is written back, it is read again and summed with the reference, so the
 * audio is checked as well as the reported figures. Two parameterised suites repeat one body over
 * file formats and over refused inputs.
 */
#include "AlignerTest.h"

#include <cmath>

namespace
{
using zela::testing::bandNoise;
using zela::testing::NoiseSpec;

// Linear level over the channel's whole length, not decibels. The tests divide two of these and
// convert the ratio.
double rms (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
}

struct FormatCase
{
    // The extension matters: writeAudio picks the format from it.
    const char* file;
    // Must be a depth that format can write, otherwise writeAudio gets no writer and its assertion
    // fails.
    int bits;
};

class AlignerFormats : public Aligner, public ::testing::WithParamInterface<FormatCase> {};

TEST_P (AlignerFormats, PrintsTheKnownDelayAndPolarity)
{
    // -37.3 samples at 48 kHz is -37.3 / 48 = -0.777 ms, which the line shows rounded as 0.78
    // behind a minus sign.
    writePair (GetParam().file, -37.3, true, 2, GetParam().bits);

    const auto run = runAligner ({ "--reference", path ("ref.wav"), path (GetParam().file) });

    const auto line = run.output.trim();
    // The tool prints the Unicode minus U+2212 and a middle dot, so the expected text has to be
    // built from UTF-8 bytes; an ASCII hyphen would not match.
    const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92")), dot (juce::CharPointer_UTF8 ("  \xc2\xb7  "));

    // A process that could not be started leaves the code at -1, so this also fails when the
    // binary is absent.
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (line.startsWith (path (GetParam().file) + ": " + minus + "0.78 ms" + dot + minus)) << line;
    EXPECT_TRUE (line.endsWith (" samples" + dot + juce::String (juce::CharPointer_UTF8 ("\xc3\x98 inverted")) + dot + "high confidence")) << line;
    // The minus belongs to the text that is skipped, because getDoubleValue does not read U+2212
    // as a sign. What remains starts with the bare magnitude, and parsing stops at the word after
    // it.
    EXPECT_NEAR (line.fromFirstOccurrenceOf ("ms" + dot + minus, false, false).getDoubleValue(), 37.3, 0.05) << line;
}

// Without a name generator the cases are named by position, 0 to 2, so inserting one renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P (ReadableFormats, AlignerFormats,
                          ::testing::Values (FormatCase { "track.wav", 24 }, FormatCase { "track.aiff", 16 },
                                             FormatCase { "track.flac", 24 }));

TEST_F (Aligner, JsonCarriesEveryField)
{
    writePair ("track.wav", 60.0, false);

    const auto run = runAligner ({ "--json", "--band", "mids-highs", "--reference", path ("ref.wav"), path ("track.wav") });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto json = juce::JSON::parse (run.output);
    EXPECT_EQ (json["track"].toString(), path ("track.wav"));
    EXPECT_EQ ((double) json["sampleRate"], 48000.0);
    EXPECT_TRUE ((bool) json["found"]);
    EXPECT_NEAR ((double) json["delaySamples"], 60.0, 0.05);
    // 60 samples / 48 per millisecond = 1.25 ms. The 0.001 ms tolerance is about 0.048 samples, in
    // step with the check on delaySamples.
    EXPECT_NEAR ((double) json["delayMs"], 1.25, 0.001);
    EXPECT_FALSE ((bool) json["inverted"]);
    EXPECT_EQ ((int) json["quality"], 2);
    EXPECT_GT ((double) json["confidence"], 3.0);
    EXPECT_GT ((double) json["sigmaSamples"], 0.0);    // clean broadband noise: hundredths of a sample at most
    EXPECT_LT ((double) json["sigmaSamples"], 0.05);
    EXPECT_NEAR ((double) json["acceptedSeconds"], 2.0, 0.05);   // stops once two seconds are gathered
    EXPECT_FALSE ((bool) json["phase"]);
    // The phase details are left out when no turn is reported, rather than written as zero, so a
    // reader of the JSON must test for them.
    EXPECT_FALSE (json.hasProperty ("phaseHz"));
    EXPECT_FALSE (json.hasProperty ("phaseQ"));
}

// A bass-like reference that is also turned by an 80 Hz all-pass: the result line and the JSON give
// the phase stage, and the written track, turned by it, sums with the reference almost perfectly.
TEST_F (Aligner, APhaseTurnIsReportedAndWritten)
{
    const zela::testing::NoiseSpec bass { 48000.0, 48000 * 4, 30.0, 20000.0, 3, 0.1, 150.0 };
    auto reference = bandNoise (bass, 30.0);
    // Only the reference is turned, so the track needs both the 30 sample delay and the phase
    // stage to match it.
    zela::testing::turnPhase (reference, { true, 80.0, 1, 0.707 }, 48000.0);
    writeAudio (folder.getChildFile ("ref.wav"), reference, 48000.0, 1, 24);
    writeAudio (folder.getChildFile ("bass.wav"), bandNoise (bass), 48000.0, 1, 24);

    const auto line = runAligner ({ "--reference", path ("ref.wav"), path ("bass.wav") });
    // Matches any frequency that begins with 8, since the estimate need not be exactly 80; the
    // JSON check below bounds it to 72 to 88 Hz.
    EXPECT_TRUE (line.output.contains (juce::CharPointer_UTF8 ("\xc3\x98 normal  \xc2\xb7  phase 8"))) << line.output;

    const auto run = runAligner ({ "--json", "--reference", path ("ref.wav"), path ("bass.wav"), "--write-dir", path ("out") });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto json = juce::JSON::parse (run.output);
    EXPECT_TRUE ((bool) json["phase"]);
    EXPECT_NEAR ((double) json["phaseHz"], 80.0, 8.0);
    EXPECT_FALSE (json.hasProperty ("phaseQ"));   // first order
    EXPECT_NEAR ((double) json["delaySamples"], 30.0, 0.5);

    const auto aligned = readerFor (folder.getChildFile ("out/bass.wav"));
    ASSERT_NE (aligned, nullptr);
    const int length = (int) aligned->lengthInSamples;
    juce::AudioBuffer<float> sum (1, length), alignedAudio (1, length);
    readerFor (folder.getChildFile ("ref.wav"))->read (&sum, 0, length, 0, true, false);
    aligned->read (&alignedAudio, 0, length, 0, true, false);
    // Taken while sum still holds the reference alone; after addFrom that level is gone.
    const double referenceLevel = rms (sum, 0);
    sum.addFrom (0, 0, alignedAudio, 0, 0, length);
    // Two equal signals in phase double the amplitude, and 20 * log10 (2) = 6.02 dB. Any leftover
    // delay or phase error lowers the sum.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (rms (sum, 0) / referenceLevel), 6.02, 0.05);
}

TEST_F (Aligner, UnrelatedTracksAreAResultNotAnError)
{
    writePair ("track.wav", 0.0, false);
    // Differs from writePair's spec only in 99 instead of 3, which gives noise that does not match
    // the reference.
    const NoiseSpec other { 48000.0, 48000 * 4, 30.0, 20000.0, 99, 0.1 };
    writeAudio (folder.getChildFile ("other.wav"), bandNoise (other), 48000.0, 1, 16);

    // The unmatched track comes first, so the run must carry on past it to report the second. A
    // zero delay is printed without a sign.
    const auto run = runAligner ({ "--reference", path ("ref.wav"), path ("other.wav"), path ("track.wav") });

    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains (path ("other.wav") + ": No clear match: nothing was changed")) << run.output;
    EXPECT_TRUE (run.output.contains (path ("track.wav") + ": 0.00 ms")) << run.output;
}

TEST_F (Aligner, TheWrittenTrackSumsWithTheReference)
{
    writePair ("track.wav", 23.6, true);

    const auto run = runAligner ({ "--reference", path ("ref.wav"), path ("track.wav"), "--write-dir", path ("out") });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto original = readerFor (folder.getChildFile ("track.wav"));
    const auto aligned = readerFor (folder.getChildFile ("out/track.wav"));
    const auto reference = readerFor (folder.getChildFile ("ref.wav"));
    // A fatal check, because the lines below dereference the reader; it is null when the tool
    // wrote no file.
    ASSERT_NE (aligned, nullptr);
    EXPECT_EQ (aligned->numChannels, original->numChannels);
    EXPECT_EQ (aligned->sampleRate, original->sampleRate);
    EXPECT_EQ (aligned->bitsPerSample, original->bitsPerSample);
    EXPECT_EQ (aligned->lengthInSamples, original->lengthInSamples);

    // The aligned copy adds to the reference almost perfectly (+6 dB); the original, a fraction of a
    // millisecond off and inverted, does not.
    const int length = (int) reference->lengthInSamples;
    juce::AudioBuffer<float> sum (1, length), before (1, length), alignedAudio (2, length);
    reference->read (&sum, 0, length, 0, true, false);
    // The copy must be made before anything is added to sum, so that both sums start from the bare
    // reference.
    before.makeCopyOf (sum);
    aligned->read (&alignedAudio, 0, length, 0, true, true);
    juce::AudioBuffer<float> originalAudio (2, length);
    original->read (&originalAudio, 0, length, 0, true, true);
    const double referenceLevel = rms (sum, 0);

    // The aligned file is judged by its second channel, which shows that the correction reached
    // more than the first.
    sum.addFrom (0, 0, alignedAudio, 1, 0, length);
    before.addFrom (0, 0, originalAudio, 0, 0, length);

    EXPECT_NEAR (juce::Decibels::gainToDecibels (rms (sum, 0) / referenceLevel), 6.02, 0.1);
    // Unrelated signals of equal level add to about 3.01 dB, so 3.5 leaves a little room for
    // chance correlation while staying far below 6.02.
    EXPECT_LT (juce::Decibels::gainToDecibels (rms (before, 0) / referenceLevel), 3.5);
}

struct BadInput
{
    // Becomes the test's name once blanks are turned into underscores, so it must be unique and
    // otherwise hold only letters, digits and underscores.
    const char* what;
    // A function rather than a finished list, because the cases are built before SetUp has created
    // the folder whose paths they need.
    std::function<juce::StringArray (const juce::File&)> arguments;
    const char* namedInMessage;
};

class AlignerRefuses : public Aligner, public ::testing::WithParamInterface<BadInput> {};

TEST_P (AlignerRefuses, WithExit2AndAMessageNamingTheFile)
{
    writePair ("track.wav", 10.0, false);
    // Carries an audio extension but no audio, so the refusal has to come from the content.
    folder.getChildFile ("notes.wav").replaceWithText ("not audio at all");
    const NoiseSpec slow { 44100.0, 44100 * 3, 30.0, 18000.0, 3, 0.1 };
    writeAudio (folder.getChildFile ("slow.wav"), bandNoise (slow), 44100.0, 1, 16);

    // The bytes are compared before and after because one case names the input folder as the write
    // folder, where the output would land on track.wav itself.
    juce::MemoryBlock trackBefore, trackAfter;
    folder.getChildFile ("track.wav").loadFileAsData (trackBefore);

    const auto run = runAligner (GetParam().arguments (folder));

    EXPECT_EQ (run.exitCode, 2) << run.output;
    EXPECT_TRUE (run.output.contains (GetParam().namedInMessage)) << run.output;
    folder.getChildFile ("track.wav").loadFileAsData (trackAfter);
    EXPECT_TRUE (trackAfter == trackBefore) << "an input was overwritten";
    // Matters for the case with differing rates: track.wav is valid and listed before slow.wav,
    // yet nothing may be written for it once a later input is refused.
    EXPECT_FALSE (folder.getChildFile ("out").exists());
}

INSTANTIATE_TEST_SUITE_P (
    Inputs, AlignerRefuses,
    ::testing::Values (
        BadInput { "missing", [] (const juce::File& f) { return juce::StringArray { "--reference", f.getChildFile ("ref.wav").getFullPathName(), f.getChildFile ("gone.wav").getFullPathName() }; }, "gone.wav" },
        BadInput { "not audio", [] (const juce::File& f) { return juce::StringArray { "--reference", f.getChildFile ("notes.wav").getFullPathName(), f.getChildFile ("track.wav").getFullPathName() }; }, "notes.wav" },
        BadInput { "rates differ", [] (const juce::File& f) { return juce::StringArray { "--reference", f.getChildFile ("ref.wav").getFullPathName(), f.getChildFile ("track.wav").getFullPathName(), f.getChildFile ("slow.wav").getFullPathName(), "--write-dir", f.getChildFile ("out").getFullPathName() }; }, "slow.wav" },
        BadInput { "write into the input folder", [] (const juce::File& f) { return juce::StringArray { "--reference", f.getChildFile ("ref.wav").getFullPathName(), f.getChildFile ("track.wav").getFullPathName(), "--write-dir", f.getFullPathName() }; }, "track.wav" },
        BadInput { "no reference", [] (const juce::File& f) { return juce::StringArray { f.getChildFile ("track.wav").getFullPathName() }; }, "--reference" },
        BadInput { "unknown band", [] (const juce::File& f) { return juce::StringArray { "--band", "highs", "--reference", f.getChildFile ("ref.wav").getFullPathName(), f.getChildFile ("track.wav").getFullPathName() }; }, "highs" }),
    [] (const auto& testCase) { return juce::String (testCase.param.what).replaceCharacter (' ', '_').toStdString(); });

} // namespace
