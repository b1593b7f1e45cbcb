#pragma once

#include "TestSignals.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

// What the aligner's tests share: running the built zela-align, writing and reading audio files,
// and a fixture with a private folder and a reference/track pair.

struct AlignerRunResult
{
    int exitCode = -1;
    juce::String output;   // standard output and error together
};

inline AlignerRunResult runAligner (const juce::StringArray& arguments)
{
    juce::StringArray command { ZELA_ALIGN_BINARY };
    command.addArray (arguments);

    juce::ChildProcess process;
    AlignerRunResult run;

    if (process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        run.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        run.exitCode = (int) process.getExitCode();
    }

    return run;
}

inline juce::AudioFormatManager& formats()
{
    static juce::AudioFormatManager manager;

    if (manager.getNumKnownFormats() == 0)
        manager.registerBasicFormats();

    return manager;
}

/** Every channel gets the same signal. */
inline void writeAudio (const juce::File& file, const std::vector<float>& signal, double sampleRate, int channels, int bits)
{
    auto* format = formats().findFormatForFileExtension (file.getFileExtension());
    ASSERT_NE (format, nullptr);
    file.deleteFile();
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), sampleRate, (unsigned) channels, bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    stream.release();

    juce::AudioBuffer<float> buffer (channels, (int) signal.size());

    for (int c = 0; c < channels; ++c)
        buffer.copyFrom (c, 0, signal.data(), (int) signal.size());

    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
}

inline std::unique_ptr<juce::AudioFormatReader> readerFor (const juce::File& file)
{
    return std::unique_ptr<juce::AudioFormatReader> (formats().createReaderFor (file));
}

class Aligner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A unique name: CTest runs the tests in parallel processes.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zela-align-test-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::String path (const juce::String& name) const { return folder.getChildFile (name).getFullPathName(); }

    /** A 48 kHz reference and a track that must move by `delay` samples and, when asked, flip. */
    void writePair (const juce::String& trackName, double delay, bool inverted, int channels = 2, int bits = 24)
    {
        const zela::testing::NoiseSpec spec { 48000.0, 48000 * 4, 30.0, 20000.0, 3, 0.1 };
        auto track = zela::testing::bandNoise (spec);

        if (inverted)
            zela::testing::scale (track, -1.0f);

        writeAudio (folder.getChildFile ("ref.wav"), zela::testing::bandNoise (spec, delay), 48000.0, 1, 24);
        writeAudio (folder.getChildFile (trackName), track, 48000.0, channels, bits);
    }

    juce::File folder;
};
