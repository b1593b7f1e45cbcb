// Runs the built zela-align on a five-minute stereo pair: once analysing only, once also writing
// the aligned track. The pair is written once, to a temporary folder.

#include "TestSignals.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    constexpr double rate = 48000.0;
    // 524288 samples, about 10.9 seconds at 48 kHz.
    constexpr int period = 1 << 19;          // the noise repeats seamlessly after this many samples
    constexpr int length = 48000 * 60 * 5;   // five minutes

    // Writes the periodic noise over and over until the file is five minutes long, with the same
    // samples in both channels, as 24-bit WAV. The buffer must hold at least one full period.
    void writeStereo (const juce::File& file, const std::vector<float>& periodic)
    {
        juce::WavAudioFormat wav;
        // An output stream on an existing file appends to it, so an old file has to go first.
        file.deleteFile();
        auto stream = file.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 24, {}, 0));
        // The writer now owns the stream and deletes it; keeping it here as well would delete it
        // twice.
        stream.release();

        // 28 passes: 27 full periods make 14155776 samples, and the last writes the remaining
        // 244224 of 14400000.
        for (int start = 0; start < length; start += period)
        {
            const float* channels[] = { periodic.data(), periodic.data() };
            writer->writeFromFloatArrays (channels, 2, std::min (period, length - start));
        }
    }

    /** The five-minute pair (the track must move by -37.3 samples), removed when the program ends. */
    struct FiveMinutePair
    {
        FiveMinutePair()
        {
            folder.createDirectory();
            const zela::testing::NoiseSpec spec { rate, period, 30.0, 20000.0, 4, 0.1 };
            writeStereo (folder.getChildFile ("reference.wav"), zela::testing::bandNoise (spec, -37.3));
            writeStereo (folder.getChildFile ("track.wav"), zela::testing::bandNoise (spec));
        }

        ~FiveMinutePair() { folder.deleteRecursively(); }

        // A name not yet in use, so the recursive delete at the end removes only what this run
        // made. As a member it is set before the constructor body writes into it.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("zela-align-bench", "");
    };

    const juce::File& pairFolder()
    {
        static const FiveMinutePair pair;   // made on first use
        return pair.folder;
    }

    void runAligner (benchmark::State& state, bool write)
    {
        // Fetched before the timed loop, so that generating and writing the pair on first use is
        // not measured.
        const auto& folder = pairFolder();
        juce::StringArray command { ZELA_ALIGN_BINARY, "--reference", folder.getChildFile ("reference.wav").getFullPathName(),
                                    folder.getChildFile ("track.wav").getFullPathName() };

        if (write)
            command.addArray ({ "--write-dir", folder.getChildFile ("out").getFullPathName() });

        for (auto _ : state)
        {
            juce::ChildProcess process;

            // A run counts only if the program starts, ends within 120 seconds and returns 0.
            if (! process.start (command) || ! process.waitForProcessToFinish (120000) || process.getExitCode() != 0)
                state.SkipWithError ("zela-align failed");
        }

        // Seconds of audio handled per second elapsed: 5 iterations taking 10 seconds in total
        // give 1500 / 10 = 150.
        state.counters["x real time"] = benchmark::Counter (300.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
    }

    void alignFiveMinuteStereo (benchmark::State& state)          { runAligner (state, false); }
    void alignAndWriteFiveMinuteStereo (benchmark::State& state)  { runAligner (state, true); }
}

// The work happens in a child process, whose CPU time the benchmark's own clock would miss, hence
// real time.
BENCHMARK (alignFiveMinuteStereo)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
BENCHMARK (alignAndWriteFiveMinuteStereo)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
