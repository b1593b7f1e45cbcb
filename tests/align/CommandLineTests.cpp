// zela-align and zela-make-example as a user meets them: stems that start late, names that are not
// UTF-8, outputs that cannot be written, signals while writing, formats told by their content,
// and the errors of the command line.

#include "AlignerTest.h"
#include "AlignmentEstimator.h"
#include "PcmFixtures.h"
#include "RawProcess.h"

#include <FLAC/stream_encoder.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace
{
using zela::testing::bandNoise;
using zela::testing::NoiseSpec;

const NoiseSpec pairNoise { 48000.0, 48000 * 4, 30.0, 20000.0, 3, 0.1 };

RawRun align (const std::vector<std::string>& arguments, const std::function<void (pid_t)>& whileRunning = {})
{
    std::vector<std::string> argv { ZELA_ALIGN_BINARY };
    argv.insert (argv.end(), arguments.begin(), arguments.end());
    return runRaw (argv, whileRunning);
}

std::vector<float> withLeadingSilence (std::vector<float> signal, int samples)
{
    signal.insert (signal.begin(), (size_t) samples, 0.0f);
    return signal;
}

bool existsAsBytes (const std::string& path)
{
    struct stat info {};
    return ::stat (path.c_str(), &info) == 0;
}

// ---------------------------------------------------------------------------------------------
// Stems that start late

// Drums that come in 14 s into both files: found from where both are first above the floor, with
// exactly the answer of the estimator fed from that sample on (the plug-in with ALIGN pressed as
// the music starts).
TEST_F (Aligner, ALateStemIsHeardFromWhereTheMusicStarts)
{
    const int silence = 48000 * 14;
    writeAudio (folder.getChildFile ("ref.wav"), withLeadingSilence (bandNoise (pairNoise, 23.0), silence), 48000.0, 1, 24);
    writeAudio (folder.getChildFile ("late.wav"), withLeadingSilence (bandNoise (pairNoise), silence), 48000.0, 2, 24);

    const auto run = align ({ "--json", "--reference", path ("ref.wav").toStdString(), path ("late.wav").toStdString() });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto json = juce::JSON::parse (juce::String (run.out));
    EXPECT_TRUE ((bool) json["found"]) << run.out;
    EXPECT_NEAR ((double) json["delaySamples"], 23.0, 0.05);
    const double start = json["startSeconds"];
    EXPECT_GT (start, 14.0 - 4096.0 / 48000.0);
    EXPECT_LE (start, 14.0);

    // The estimator fed from that sample, as the plug-in's listening job feeds it.
    const auto first = (juce::int64) std::llround (start * 48000.0);
    const auto reference = readerFor (folder.getChildFile ("ref.wav")), track = readerFor (folder.getChildFile ("late.wav"));
    const int length = (int) (reference->lengthInSamples - first);
    juce::AudioBuffer<float> ref (1, length), stereo (2, length);
    reference->read (&ref, 0, length, first, true, false);
    track->read (&stereo, 0, length, first, true, true);
    std::vector<float> mono ((size_t) length);

    for (int i = 0; i < length; ++i)
        mono[(size_t) i] = (stereo.getSample (0, i) + stereo.getSample (1, i)) / 2.0f;

    zela::AlignmentEstimator estimator;
    estimator.prepare (48000.0);
    estimator.reset (0);
    estimator.push (mono.data(), ref.getReadPointer (0), length);
    const auto expected = estimator.estimateWithPhase();
    EXPECT_EQ ((double) json["delaySamples"], expected.delaySamples);
    EXPECT_EQ ((int) json["quality"], expected.quality);
    EXPECT_EQ ((bool) json["inverted"], expected.inverted);
    EXPECT_EQ ((double) json["acceptedSeconds"], estimator.acceptedSeconds());

    // --start chooses the moment: within the music it finds the delay, past it there is no usable audio.
    const auto chosen = align ({ "--json", "--start", "14.5", "--reference", path ("ref.wav").toStdString(), path ("late.wav").toStdString() });
    EXPECT_NEAR ((double) juce::JSON::parse (juce::String (chosen.out))["delaySamples"], 23.0, 0.05) << chosen.out;
    EXPECT_EQ ((double) juce::JSON::parse (juce::String (chosen.out))["startSeconds"], 14.5);

    const auto past = align ({ "--json", "--start", "30", "--reference", path ("ref.wav").toStdString(), path ("late.wav").toStdString() });
    EXPECT_EQ (juce::JSON::parse (juce::String (past.out))["reason"].toString(), "tooLittleAudio") << past.out;
}

TEST_F (Aligner, SilenceSaysThereIsNoUsableAudio)
{
    writePair ("unused.wav", 0.0, false);
    writeAudio (folder.getChildFile ("quiet.wav"), std::vector<float> (48000 * 3, 0.001f), 48000.0, 1, 16);   // -60 dBFS

    const auto text = align ({ "--reference", path ("ref.wav").toStdString(), path ("quiet.wav").toStdString() });
    EXPECT_EQ (text.exitCode, 0);
    EXPECT_EQ (text.out, (path ("quiet.wav") + juce::String (juce::CharPointer_UTF8 (": No usable audio: both signals must be above about \xe2\x88\x92" "50 dBFS together\n"))).toStdString());

    const auto json = juce::JSON::parse (juce::String (align ({ "--json", "--reference", path ("ref.wav").toStdString(), path ("quiet.wav").toStdString() }).out));
    EXPECT_FALSE ((bool) json["found"]);
    EXPECT_EQ (json["reason"].toString(), "tooLittleAudio");
    EXPECT_FALSE (json.hasProperty ("startSeconds"));
}

TEST_F (Aligner, AnUnrelatedTrackGivesAReasonAndAByteCopy)
{
    writePair ("unused.wav", 0.0, false);
    const auto bytes = wavWithChunks ({ 24, false }, 2, noiseValues ({ 24, false }, 2 * 48000 * 3, 99));
    folder.getChildFile ("other.wav").replaceWithData (bytes.getData(), bytes.getSize());

    const auto run = align ({ "--json", "--reference", path ("ref.wav").toStdString(), path ("other.wav").toStdString(), "--write-dir", path ("out").toStdString() });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto json = juce::JSON::parse (juce::String (run.out));
    EXPECT_EQ ((int) json["quality"], 0);
    EXPECT_TRUE (json["reason"].toString().isNotEmpty());
    EXPECT_NE (json["reason"].toString(), "tooLittleAudio");

    juce::MemoryBlock copy;
    folder.getChildFile ("out/other.wav").loadFileAsData (copy);
    EXPECT_TRUE (copy == bytes);
}

// ---------------------------------------------------------------------------------------------
// Names, outputs and failures

TEST_F (Aligner, ANameThatIsNotUtf8IsKeptAndShownEscaped)
{
    writePair ("track.wav", 10.0, false);
    const auto latin = (folder.getFullPathName() + "/latin").toStdString() + "\xf1.wav";
    ASSERT_EQ (::rename (path ("track.wav").toRawUTF8(), latin.c_str()), 0);

    const auto json = align ({ "--json", "--reference", path ("ref.wav").toStdString(), latin, "--write-dir", path ("out").toStdString() });
    ASSERT_EQ (json.exitCode, 0) << json.err;
    EXPECT_EQ (juce::JSON::parse (juce::String (json.out))["track"].toString(), path ("latin") + juce::String (juce::CharPointer_UTF8 ("\xef\xbf\xbd.wav")));
    EXPECT_NE (json.out.find ("latin\\ufffd.wav"), std::string::npos) << json.out;
    EXPECT_TRUE (existsAsBytes (path ("out").toStdString() + "/latin\xf1.wav"));

    const auto text = align ({ "--reference", path ("ref.wav").toStdString(), latin });
    EXPECT_EQ (text.out.rfind ((path ("latin") + "\\xf1.wav: ").toStdString(), 0), 0u) << text.out;
}

struct UnwritableCase
{
    const char* what;
    std::function<std::string (const juce::File&)> writeDir;
    const char* reason;
};

void PrintTo (const UnwritableCase& c, std::ostream* os) { *os << c.what; }

class AlignerUnwritable : public Aligner, public ::testing::WithParamInterface<UnwritableCase> {};

// Found before anything is analysed, with the system's reason.
TEST_P (AlignerUnwritable, IsRefusedBeforeTheAnalysisWithTheReason)
{
    writePair ("track.wav", 10.0, false);
    const auto writeDir = GetParam().writeDir (folder);

    const auto run = align ({ "--reference", path ("ref.wav").toStdString(), path ("track.wav").toStdString(), "--write-dir", writeDir });

    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (run.out, "") << "nothing is analysed";
    EXPECT_NE (run.err.find (writeDir), std::string::npos) << run.err;
    EXPECT_NE (run.err.find (GetParam().reason), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P (
    Outputs, AlignerUnwritable,
    ::testing::Values (
        // /sys refuses new files even to root, who passes every permission bit.
        UnwritableCase { "folder without write permission", [] (const juce::File&) { return std::string ("/sys/kernel"); }, "permission denied" },
        UnwritableCase { "folder under a file", [] (const juce::File& f) { return f.getChildFile ("ref.wav").getFullPathName().toStdString() + "/out"; }, "not a directory" },
        UnwritableCase { "write directory is a file", [] (const juce::File& f) { return f.getChildFile ("ref.wav").getFullPathName().toStdString(); }, "is a file" }),
    [] (const auto& testCase) { return juce::String (testCase.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz").toStdString(); });

/** An 8-bit FLAC of a mono signal, which JUCE's FLAC writer cannot write back. */
void writeEightBitFlac (const juce::File& file, const std::vector<float>& signal)
{
    auto* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels (encoder, 1);
    FLAC__stream_encoder_set_bits_per_sample (encoder, 8);
    FLAC__stream_encoder_set_sample_rate (encoder, 48000);
    ASSERT_EQ (FLAC__stream_encoder_init_file (encoder, file.getFullPathName().toRawUTF8(), nullptr, nullptr), FLAC__STREAM_ENCODER_INIT_STATUS_OK);
    std::vector<FLAC__int32> samples;

    for (const float x : signal)
        samples.push_back (juce::jlimit (-128, 127, juce::roundToInt (x * 128.0f)));

    FLAC__stream_encoder_process_interleaved (encoder, samples.data(), (unsigned) samples.size());
    FLAC__stream_encoder_finish (encoder);
    FLAC__stream_encoder_delete (encoder);
}

// A track that cannot be written is named with the reason; the others are still analysed and
// written, and the exit status says that some failed.
TEST_F (Aligner, ATrackThatCannotBeWrittenDoesNotStopTheOthers)
{
    writePair ("track.wav", 10.0, false);
    writeEightBitFlac (folder.getChildFile ("eight.flac"), bandNoise (pairNoise));

    const auto run = align ({ "--reference", path ("ref.wav").toStdString(), path ("eight.flac").toStdString(), path ("track.wav").toStdString(),
                              "--write-dir", path ("out").toStdString() });

    EXPECT_EQ (run.exitCode, 1) << run.err;
    EXPECT_NE (run.err.find ("eight.flac': FLAC file of 8-bit samples cannot be written"), std::string::npos) << run.err;
    EXPECT_NE (run.out.find ("track.wav: "), std::string::npos) << run.out;
    EXPECT_TRUE (folder.getChildFile ("out/track.wav").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("out/eight.flac").exists());
}

// ---------------------------------------------------------------------------------------------
// Signals while writing

class AlignerSignalled : public Aligner, public ::testing::WithParamInterface<int> {};

/** Names of the files in a folder, hidden ones included. */
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    return names;
}

// The signal is sent while the process is held stopped with its partial copy on disk, so it is
// known to arrive during writing; the process then goes on, meets it, and must leave nothing.
TEST_P (AlignerSignalled, WhileWritingLeavesNoPartialFile)
{
    const rlimit noCore { 0, 0 };
    ::setrlimit (RLIMIT_CORE, &noCore);   // SIGQUIT would dump one

    writePair ("unused.wav", 10.4, false);   // a fractional delay: the copy goes through the delay stage
    auto longTrack = bandNoise (pairNoise);

    for (int i = 0; i < 6; ++i)   // 28 s of 8 channels: a copy that takes many of the watcher's steps
        longTrack.insert (longTrack.end(), longTrack.begin(), longTrack.begin() + 48000 * 4);

    writeAudio (folder.getChildFile ("track.wav"), longTrack, 48000.0, 8, 24);
    const auto out = folder.getChildFile ("out");
    bool caughtWriting = false;

    const auto run = align ({ "--reference", path ("ref.wav").toStdString(), path ("track.wav").toStdString(), "--write-dir", out.getFullPathName().toStdString() },
                            [&] (pid_t pid)
                            {
                                // The partial copy has bytes in it: the check of the folder, before the analysis, leaves an empty one for an instant.
                                caughtWriting = stopWhen (pid, [&]
                                {
                                    for (const auto& f : out.findChildFiles (juce::File::findFiles, false, ".*"))
                                        if (f.getSize() > 0)
                                            return true;

                                    return false;
                                });

                                if (caughtWriting)
                                    ::kill (pid, GetParam());

                                ::kill (pid, SIGCONT);
                            });

    ASSERT_TRUE (caughtWriting) << "the copy was never seen being written; exit status " << run.exitCode;
    EXPECT_EQ (run.signal, GetParam()) << "exit status " << run.exitCode;
    EXPECT_EQ (namesIn (out), juce::StringArray()) << "left behind: " << namesIn (out).joinIntoString (", ");
}

INSTANTIATE_TEST_SUITE_P (Signals, AlignerSignalled, ::testing::Values (SIGHUP, SIGQUIT, SIGPIPE, SIGINT, SIGTERM),
                          [] (const auto& testCase) { return std::string (sigabbrev_np (testCase.param)); });

// ---------------------------------------------------------------------------------------------
// Formats by content

struct ContentCase
{
    const char* what;
    const char* fileName;
    std::function<juce::MemoryBlock()> bytes;
    const char* magic;   // the first four bytes of the input and of its copy
};

void PrintTo (const ContentCase& c, std::ostream* os) { *os << c.what; }

/** The pair's track, 16-bit stereo, in the format its extension names. */
juce::MemoryBlock encodedTrack (const char* extension)
{
    const juce::TemporaryFile file (extension);
    writeAudio (file.getFile(), bandNoise (pairNoise), 48000.0, 2, 16);
    juce::MemoryBlock bytes;
    file.getFile().loadFileAsData (bytes);
    return bytes;
}

class AlignerContent : public Aligner, public ::testing::WithParamInterface<ContentCase> {};

TEST_P (AlignerContent, ChoosesTheReaderAndTheWrittenFormat)
{
    const auto& c = GetParam();
    writePair ("unused.wav", 10.4, true);
    const auto bytes = c.bytes();
    folder.getChildFile (c.fileName).replaceWithData (bytes.getData(), bytes.getSize());

    const auto run = align ({ "--json", "--reference", path ("ref.wav").toStdString(), path (c.fileName).toStdString(), "--write-dir", path ("out").toStdString() });

    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_NEAR ((double) juce::JSON::parse (juce::String (run.out))["delaySamples"], 10.4, 0.05) << run.out;
    juce::MemoryBlock copy;
    folder.getChildFile ("out").getChildFile (c.fileName).loadFileAsData (copy);
    ASSERT_GT (copy.getSize(), 4u);
    EXPECT_EQ (std::memcmp (copy.getData(), c.magic, 4), 0);
    EXPECT_EQ (std::memcmp (bytes.getData(), c.magic, 4), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Files, AlignerContent,
    ::testing::Values (
        ContentCase { "WAV named flac", "track.flac", [] { return encodedTrack (".wav"); }, "RIFF" },
        ContentCase { "FLAC named wav", "track.wav", [] { return encodedTrack (".flac"); }, "fLaC" },
        ContentCase { "AIFF named wav", "track.wav", [] { return encodedTrack (".aiff"); }, "FORM" },
        ContentCase { "wave extension", "track.wave", [] { return encodedTrack (".wav"); }, "RIFF" },
        ContentCase { "64-bit float WAV", "track.wav", [] {
                          const auto noise = bandNoise (pairNoise);
                          return wavWithChunks ({ 64, true }, 1, std::vector<double> (noise.begin(), noise.end())); }, "RIFF" }),
    [] (const auto& testCase) { return juce::String (testCase.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });

// ---------------------------------------------------------------------------------------------
// The command line

struct OptionCase
{
    const char* what;
    std::vector<std::string> arguments;   // "REF" and "TRACK" stand for the fixture's files
    const char* inMessage;
};

void PrintTo (const OptionCase& c, std::ostream* os) { *os << c.what; }

class AlignerOptionErrors : public Aligner, public ::testing::WithParamInterface<OptionCase> {};

TEST_P (AlignerOptionErrors, PrintOneLineAndExit2)
{
    writePair ("track.wav", 10.0, false);
    std::vector<std::string> arguments;

    for (const auto& a : GetParam().arguments)
        arguments.push_back (a == "REF" ? path ("ref.wav").toStdString() : a == "TRACK" ? path ("track.wav").toStdString() : a);

    const auto run = align (arguments);

    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (run.out, "");
    EXPECT_EQ (std::count (run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE (run.err.find (GetParam().inMessage), std::string::npos) << run.err;
    EXPECT_NE (run.err.find ("try 'zela-align --help'"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P (
    CommandLine, AlignerOptionErrors,
    ::testing::Values (
        OptionCase { "reference twice", { "--reference", "REF", "--reference", "TRACK", "TRACK" }, "--reference is given twice" },
        OptionCase { "empty write dir", { "--reference", "REF", "TRACK", "--write-dir", "" }, "--write-dir needs a folder" },
        OptionCase { "negative start", { "--reference", "REF", "TRACK", "--start", "-1" }, "'-1'" },
        OptionCase { "start not a number", { "--reference", "REF", "TRACK", "--start", "1s" }, "'1s'" },
        OptionCase { "unknown option", { "--reference", "REF", "TRACK", "--frobnicate" }, "unknown option --frobnicate" },
        OptionCase { "missing value", { "TRACK", "--reference" }, "--reference needs a value" },
        OptionCase { "no track", { "--reference", "REF" }, "name at least one track" }),
    [] (const auto& testCase) { return juce::String (testCase.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz").toStdString(); });

TEST_F (Aligner, EveryUnreadableFileIsNamed)
{
    writePair ("track.wav", 10.0, false);
    const auto run = align ({ "--reference", path ("ref.wav").toStdString(), path ("gone.wav").toStdString(), folder.getFullPathName().toStdString(),
                              path ("track.wav").toStdString(), path ("lost.wav").toStdString() });

    EXPECT_EQ (run.exitCode, 2);
    EXPECT_NE (run.err.find ("gone.wav': no such file"), std::string::npos) << run.err;
    EXPECT_NE (run.err.find ("lost.wav': no such file"), std::string::npos) << run.err;
    EXPECT_NE (run.err.find (folder.getFullPathName().toStdString() + "': is a folder, not an audio file"), std::string::npos) << run.err;
    EXPECT_EQ (run.out, "");
}

TEST_F (Aligner, DoubleDashEndsTheOptions)
{
    writePair ("-dash.wav", 10.0, false);
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    folder.setAsCurrentWorkingDirectory();
    const auto run = align ({ "--reference", "ref.wav", "--", "-dash.wav" });
    cwd.setAsCurrentWorkingDirectory();

    EXPECT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.out.rfind ("-dash.wav: +0.21 ms", 0), 0u) << run.out;
}

TEST (AlignerHelp, SaysWhereListeningStartsAndStops)
{
    const auto run = align ({ "--help" });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_NE (run.out.find ("15 s of audio from there"), std::string::npos);
    EXPECT_NE (run.out.find ("--start SECONDS"), std::string::npos);
    EXPECT_NE (run.out.find ("as cp does"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// zela-make-example

RawRun makeExample (const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv { ZELA_MAKE_EXAMPLE_BINARY };
    argv.insert (argv.end(), arguments.begin(), arguments.end());
    return runRaw (argv);
}

TEST_F (Aligner, MakeExamplePrintsItsUsageAndKeepsExistingFiles)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    folder.setAsCurrentWorkingDirectory();

    for (const std::string help : { "--help", "-h" })
    {
        const auto run = makeExample ({ help });
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_EQ (run.out.rfind ("usage: zela-make-example", 0), 0u) << run.out;
        EXPECT_FALSE (folder.getChildFile (help).exists());
    }

    EXPECT_EQ (makeExample ({}).exitCode, 2);
    EXPECT_EQ (makeExample ({ "a", "b" }).exitCode, 2);
    EXPECT_EQ (makeExample ({ "--bogus" }).exitCode, 2);

    ASSERT_EQ (makeExample ({ "kick" }).exitCode, 0);
    const auto inside = folder.getChildFile ("kick/kick_in.wav");
    inside.replaceWithText ("mine");
    const auto refused = makeExample ({ "kick" });
    EXPECT_EQ (refused.exitCode, 2);
    EXPECT_NE (refused.err.find ("--force"), std::string::npos) << refused.err;
    EXPECT_EQ (inside.loadFileAsString(), "mine");

    EXPECT_EQ (makeExample ({ "--force", "kick" }).exitCode, 0);
    EXPECT_NE (readerFor (inside), nullptr);

    // --force after the folder too; a longer file in the way is replaced, not appended to.
    inside.replaceWithText (juce::String::repeatedString ("mine", 200000));
    EXPECT_EQ (makeExample ({ "kick", "--force" }).exitCode, 0);
    EXPECT_EQ (inside.getSize(), folder.getChildFile ("kick/kick_out.wav").getSize());
    EXPECT_NE (readerFor (inside), nullptr);
    cwd.setAsCurrentWorkingDirectory();
}

TEST_F (Aligner, MakeExampleNamesWhyItCannotWrite)
{
    folder.getChildFile ("notes").replaceWithText ("a file, not a folder");
    const auto run = makeExample ({ path ("notes/kick").toStdString() });

    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (run.err, "zela-make-example: cannot write into '" + path ("notes/kick").toStdString() + "': not a directory\n");
}

} // namespace
