// zela-align against files whose headers lie: absurd channel counts and sample rates, data chunks
// that claim more than the file holds, samples that are not numbers, and a run stopped mid-write.

#include "AlignerTest.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

extern char** environ;

namespace
{
/** The fields of a canonical 44-byte WAV header that the cases vary. */
struct WavHeader
{
    int formatTag = 1;   // 1 PCM, 3 IEEE float
    int channels = 2;
    juce::uint32 sampleRate = 48000;
    int bits = 16;
    juce::int64 claimedDataBytes = -1;   // -1: the payload's real size
};

juce::MemoryBlock wavBytes (const WavHeader& h, const juce::MemoryBlock& payload)
{
    const auto dataBytes = (juce::uint32) (h.claimedDataBytes < 0 ? (juce::int64) payload.getSize() : h.claimedDataBytes);
    const auto blockAlign = (juce::uint32) (h.channels * h.bits / 8);
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt ((int) std::min<juce::int64> (36 + (juce::int64) dataBytes, 0xffffffff));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort ((short) h.formatTag);
    out.writeShort ((short) h.channels);
    out.writeInt ((int) h.sampleRate);
    out.writeInt ((int) (h.sampleRate * blockAlign));
    out.writeShort ((short) blockAlign);
    out.writeShort ((short) h.bits);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    out << payload;
    return out.getMemoryBlock();
}

/** Interleaved 16-bit PCM of the same noise on every channel. */
juce::MemoryBlock pcm16 (const std::vector<float>& signal, int channels)
{
    juce::MemoryOutputStream out;

    for (const float x : signal)
        for (int c = 0; c < channels; ++c)
            out.writeShort ((short) juce::roundToInt (juce::jlimit (-1.0f, 1.0f, x) * 32767.0f));

    return out.getMemoryBlock();
}

juce::MemoryBlock zeros (size_t bytes)
{
    return juce::MemoryBlock (bytes, true);
}

/** The noise of the fixture's pair, so that a track made of it aligns with the reference. */
std::vector<float> noise (int seconds)
{
    return zela::testing::bandNoise ({ 48000.0, 48000 * seconds, 30.0, 20000.0, 3, 0.1 });   // the pair's track
}

/** A 2 s stereo 16-bit file of the pair's noise, in the format its extension names. */
juce::MemoryBlock encodedNoise (const char* extension)
{
    const juce::TemporaryFile file (extension);
    writeAudio (file.getFile(), noise (2), 48000.0, 2, 16);
    juce::MemoryBlock bytes;
    file.getFile().loadFileAsData (bytes);
    return bytes;
}

/** An AIFF whose COMM chunk gives its 600 mono frames 0 bits each. */
juce::MemoryBlock aiffWithZeroBitSamples()
{
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    out.writeIntBigEndian (4 + 26 + 16 + 1200);
    out.write ("AIFFCOMM", 8);
    out.writeIntBigEndian (18);
    out.writeShortBigEndian (1);     // channels
    out.writeIntBigEndian (600);     // frames
    out.writeShortBigEndian (0);     // bits per sample
    out.write ("\x40\x0e\xbb\x80\0\0\0\0\0\0", 10);   // 48000 as an 80-bit float
    out.write ("SSND", 4);
    out.writeIntBigEndian (8 + 1200);
    out.writeIntBigEndian (0);       // offset
    out.writeIntBigEndian (0);       // block size
    out << zeros (1200);
    return out.getMemoryBlock();
}

/** The AIFF cut a little over 1.5 s short: its header still claims the whole. */
juce::MemoryBlock truncatedAiff()
{
    auto bytes = encodedNoise (".aiff");
    bytes.setSize (bytes.getSize() - 72000 * 4 - 2);   // 23999 whole frames and half of one remain
    return bytes;
}

/** The FLAC cut in half: only the 11 frames of 4096 samples before the cut decode. */
juce::MemoryBlock truncatedFlac()
{
    auto bytes = encodedNoise (".flac");
    bytes.setSize (bytes.getSize() / 2);
    return bytes;
}

/** The FLAC with its stream header claiming 2^36 - 1 sample frames, the most the field holds. */
juce::MemoryBlock flacClaimingTooMuch()
{
    auto bytes = encodedNoise (".flac");
    auto* streamInfo = static_cast<juce::uint8*> (bytes.getData()) + 8;   // after "fLaC" and the block header
    streamInfo[13] |= 0x0f;                                                // the length's top 4 bits
    std::memset (streamInfo + 14, 0xff, 4);                                // and its low 32
    return bytes;
}

/** Names of the files in a folder, temporary ones included. */
juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    return names;
}

struct HostileCase
{
    const char* what;
    const char* fileName;
    std::function<juce::MemoryBlock()> trackBytes;
    int exitCode;
    juce::int64 writtenLength;   // frames of the aligned copy; unused when refused
    const char* inMessage;       // besides the file's name
};

void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.what; }

class AlignerHostileFiles : public Aligner, public ::testing::WithParamInterface<HostileCase> {};
} // namespace

// Every case runs with --write-dir: a refused file leaves no folder, an accepted one exactly its
// aligned copy, with no temporary file beside it and never longer than the frames really there.
TEST_P (AlignerHostileFiles, AreRefusedOrWrittenFromTheBytesThatAreThere)
{
    const auto& c = GetParam();
    writePair ("unused.wav", 0.0, false);
    const auto bytes = c.trackBytes();
    ASSERT_TRUE (folder.getChildFile (c.fileName).replaceWithData (bytes.getData(), bytes.getSize()));

    const auto run = runAligner ({ "--reference", path ("ref.wav"), path (c.fileName), "--write-dir", path ("out") });

    ASSERT_EQ (run.exitCode, c.exitCode) << run.output;

    if (c.exitCode != 0)
    {
        EXPECT_TRUE (run.output.contains (c.fileName) && run.output.contains (c.inMessage)) << run.output;
        EXPECT_FALSE (folder.getChildFile ("out").exists());
        return;
    }

    EXPECT_EQ (fileNamesIn (folder.getChildFile ("out")), juce::StringArray { c.fileName });
    const auto written = readerFor (folder.getChildFile ("out").getChildFile (c.fileName));
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->lengthInSamples, c.writtenLength);
}

INSTANTIATE_TEST_SUITE_P (
    Headers, AlignerHostileFiles,
    ::testing::Values (
        HostileCase { "65535 channels", "track.wav", [] { return wavBytes ({ 1, 65535 }, zeros (65535 * 2 * 4)); }, 2, 0, "more than 64 channels" },
        HostileCase { "1024 channels", "track.wav", [] { return wavBytes ({ 1, 1024 }, zeros (1024 * 2 * 480)); }, 2, 0, "more than 64 channels" },
        HostileCase { "65 channels", "track.wav", [] { return wavBytes ({ 1, 65 }, zeros (65 * 2 * 480)); }, 2, 0, "more than 64 channels" },
        HostileCase { "64 channels", "track.wav", [] { return wavBytes ({ 1, 64 }, pcm16 (noise (1), 64)); }, 0, 48000, "" },
        HostileCase { "sample rate of 10 MHz", "track.wav", [] { return wavBytes ({ 1, 1, 10000000 }, zeros (20000)); }, 2, 0, "sample rate" },
        HostileCase { "data chunk claiming 4 GB on 3 s", "track.wav", [] { return wavBytes ({ 1, 2, 48000, 16, 0xfffffff0 }, pcm16 (noise (3), 2)); }, 0, 3 * 48000, "" },
        HostileCase { "truncated 6-channel file", "track.wav", [] {
                          auto bytes = wavBytes ({ 1, 6, 48000, 16, 6 * 2 * 48000 * 4 }, pcm16 (noise (1), 6));
                          bytes.append ("\x01\x02\x03\x04\x05", 5);   // part of one more frame
                          return bytes; }, 0, 48000, "" },
        HostileCase { "truncated AIFF", "track.aiff", truncatedAiff, 0, 23999, "" },
        HostileCase { "WAV with 0-bit samples", "track.wav", [] { return wavBytes ({ 1, 1, 48000, 0 }, zeros (9600)); }, 2, 0, "not a WAV" },   // refused by JUCE already
        HostileCase { "AIFF with 0-bit samples", "track.aiff", aiffWithZeroBitSamples, 2, 0, "0 bits" },
        HostileCase { "truncated FLAC", "track.flac", truncatedFlac, 0, 11 * 4096, "" },
        HostileCase { "FLAC claiming 2^36 frames on 2 s", "track.flac", flacClaimingTooMuch, 0, 2 * 48000, "" }),
    [] (const auto& testCase) { return juce::String (testCase.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });

// The plug-in's rule for samples that are not numbers: they count as silence. A track whose last
// second holds NaN, infinities and the largest floats (alternating, which a fractional delay's
// interpolation pushes past the float range) still aligns, and its copy holds finite samples only.
TEST_F (Aligner, SamplesThatAreNotFiniteNumbersBecomeSilence)
{
    writePair ("unused.wav", 12.5, false);
    auto signal = noise (4);
    const float hostile[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), -3.0e38f };

    for (size_t i = 48000 * 3; i < signal.size(); i += 97)
        signal[i] = hostile[(i / 97) % std::size (hostile)];

    for (size_t i = 48000 * 3 + 5000; i < 48000 * 3 + 5200; ++i)
        signal[i] = (i % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::max();

    juce::MemoryOutputStream floats;
    floats.write (signal.data(), signal.size() * sizeof (float));
    const auto bytes = wavBytes ({ 3, 1, 48000, 32 }, floats.getMemoryBlock());
    ASSERT_TRUE (folder.getChildFile ("track.wav").replaceWithData (bytes.getData(), bytes.getSize()));

    const auto run = runAligner ({ "--json", "--reference", path ("ref.wav"), path ("track.wav"), "--write-dir", path ("out") });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_NEAR ((double) juce::JSON::parse (run.output)["delaySamples"], 12.5, 0.05) << run.output;

    const auto written = readerFor (folder.getChildFile ("out/track.wav"));
    ASSERT_NE (written, nullptr);
    const int length = (int) written->lengthInSamples;
    ASSERT_EQ (length, (int) signal.size());
    juce::AudioBuffer<float> audio (1, length);
    written->read (&audio, 0, length, 0, true, false);

    for (int i = 0; i < length; ++i)
        ASSERT_TRUE (std::isfinite (audio.getSample (0, i))) << "sample " << i;
}

// Stopped by SIGTERM in the middle of writing, the aligner leaves no temporary file behind.
TEST_F (Aligner, AStoppedWriteLeavesNothingBehind)
{
    writePair ("unused.wav", 0.0, false);
    auto longTrack = noise (4);

    for (int i = 0; i < 6; ++i)   // 28 s of 8 channels: long enough to be caught writing
        longTrack.insert (longTrack.end(), longTrack.begin(), longTrack.begin() + 48000 * 4);

    writeAudio (folder.getChildFile ("track.wav"), longTrack, 48000.0, 8, 24);
    const auto out = folder.getChildFile ("out");

    const std::string binary = ZELA_ALIGN_BINARY, ref = path ("ref.wav").toStdString(), track = path ("track.wav").toStdString(),
                      outPath = out.getFullPathName().toStdString();
    std::vector<char*> argv { const_cast<char*> (binary.c_str()), const_cast<char*> ("--reference"), const_cast<char*> (ref.c_str()),
                              const_cast<char*> (track.c_str()), const_cast<char*> ("--write-dir"), const_cast<char*> (outPath.c_str()), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ (posix_spawn (&pid, binary.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy (&actions);

    // Wait until the temporary file exists, then stop the aligner.
    const auto deadline = juce::Time::getMillisecondCounter() + 30000;

    while (fileNamesIn (out).isEmpty() && juce::Time::getMillisecondCounter() < deadline)
        std::this_thread::sleep_for (std::chrono::microseconds (200));

    ASSERT_EQ (::kill (pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ (::waitpid (pid, &status, 0), pid);

    if (WIFEXITED (status))   // finished before the signal arrived: then the copy is complete
    {
        EXPECT_EQ (fileNamesIn (out), juce::StringArray { "track.wav" });
        return;
    }

    EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGTERM);
    EXPECT_EQ (fileNamesIn (out), juce::StringArray()) << "left behind: " << fileNamesIn (out).joinIntoString (", ");
}
