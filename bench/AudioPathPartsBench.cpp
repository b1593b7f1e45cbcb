#include "CaptureFifo.h"
#include "CorrelationMeter.h"
#include "RealTimeShare.h"
#include "SampleBlocks.h"

#include <random>
#include <vector>

// The per-block pieces of the audio callback besides the delay stage, one 512-sample block of
// noise at 48 kHz each.
namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    std::vector<float> noise (unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> d (-0.5f, 0.5f);
        std::vector<float> x (blockSize);
        for (auto& s : x)
            s = d (rng);
        return x;
    }
}

static void MixStereoToMono (benchmark::State& state)
{
    const auto left = noise (1), right = noise (2);
    std::vector<float> mono (blockSize);
    for (auto _ : state)
    {
        zela::blocks::average (left.data(), right.data(), mono.data(), blockSize);
        benchmark::DoNotOptimize (mono.data());
    }
    reportRealTimeShare (state, blockSize, sampleRate);
}

static void ReferencePeak (benchmark::State& state)
{
    const auto reference = noise (3);
    for (auto _ : state)
        benchmark::DoNotOptimize (zela::blocks::finitePeak (reference.data(), blockSize));
    reportRealTimeShare (state, blockSize, sampleRate);
}

static void CorrelationMeterBlock (benchmark::State& state)
{
    const auto corrected = noise (4), dry = noise (5), reference = noise (6);
    zela::CorrelationMeter meter;
    meter.prepare (sampleRate);
    for (auto _ : state)
        meter.process (corrected.data(), dry.data(), reference.data(), blockSize);
    reportRealTimeShare (state, blockSize, sampleRate);
}

// While ALIGN listens: the analysis thread drains the ring every 5 ms; here the ring is emptied
// whenever it is full, outside the timing.
static void CapturePush (benchmark::State& state)
{
    const auto track = noise (7), reference = noise (8);
    zela::CaptureFifo capture;
    capture.prepare ((int) (sampleRate * 4.0));
    for (auto _ : state)
        if (capture.push (track.data(), reference.data(), blockSize) < blockSize)
        {
            state.PauseTiming();
            capture.discardAll();
            state.ResumeTiming();
        }
    reportRealTimeShare (state, blockSize, sampleRate);
}

BENCHMARK (MixStereoToMono);
BENCHMARK (ReferencePeak);
BENCHMARK (CorrelationMeterBlock);
BENCHMARK (CapturePush);
