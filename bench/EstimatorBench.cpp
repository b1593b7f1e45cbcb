#include "AlignmentEstimator.h"
#include "HeapInUse.h"
#include "RadixTwoFft.h"
#include "TestSignals.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace
{

void transformForward (benchmark::State& state)
{
    // Each pass starts from the same noise (copying it costs a few percent of the transform), so
    // the values never grow into infinities.
    const zela::RadixTwoFft fft ((int) state.range (0));
    std::vector<zela::RadixTwoFft::Complex> input ((size_t) fft.getSize()), data;
    std::mt19937 random (1);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);

    for (auto& x : input)
        x = { uniform (random), uniform (random) };

    for (auto _ : state)
    {
        data = input;
        fft.forward (data.data());
        benchmark::DoNotOptimize (data.data());
    }

    state.SetItemsProcessed (state.iterations());
}

BENCHMARK (transformForward)->Arg (12)->Arg (13)->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);

/** Prepared estimator plus a few seconds of delayed noise at a sample rate, flat or, with a
    roll-off frequency, falling 12 dB an octave above it. */
struct Material
{
    explicit Material (double sampleRate, double rollOffHz = 0.0)
    {
        const zela::testing::NoiseSpec spec { sampleRate, (int) (sampleRate * 3.0), 30.0, 0.45 * sampleRate, 1, 0.1, rollOffHz };
        track = zela::testing::bandNoise (spec);
        reference = zela::testing::bandNoise (spec, 37.3);
        estimator.prepare (sampleRate);
    }

    zela::AlignmentEstimator estimator;
    std::vector<float> track, reference;
};

/** One accepted frame per iteration: a hop of fresh samples completes the next frame. From two
    seconds on, every quarter second of frames also includes the estimator's stop check; a listen
    that has decided starts again (outside the timing). */
void frameAnalysis (benchmark::State& state)
{
    Material material ((double) state.range (0));
    const int hop = material.estimator.getTransformSize() / 2;
    const int hops = (int) material.track.size() / hop - 1;
    int position = 0;

    for (auto _ : state)
    {
        material.estimator.push (material.track.data() + position * hop, material.reference.data() + position * hop, hop);
        position = (position + 1) % hops;

        if (material.estimator.hasFinished())
        {
            state.PauseTiming();
            material.estimator.reset (0);
            position = 0;
            state.ResumeTiming();
        }
    }

    state.SetItemsProcessed (state.iterations());
    state.counters["frames/s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK (frameAnalysis)->Arg (48000)->Arg (96000)->Unit (benchmark::kMicrosecond);

/** The final estimate from the accumulated audio (the listen stops once it has decided, after two
    seconds). Second argument 0: flat noise; 1: a kick's spectrum (falling from 60 Hz), nearly all
    lows, which band all also checks against the lows band. */
void estimate (benchmark::State& state)
{
    Material material ((double) state.range (0), state.range (1) != 0 ? 60.0 : 0.0);
    material.estimator.reset (0);
    material.estimator.push (material.track.data(), material.reference.data(), (int) material.track.size());

    for (auto _ : state)
        benchmark::DoNotOptimize (material.estimator.estimate());
}

BENCHMARK (estimate)->Args ({ 48000, 0 })->Args ({ 48000, 1 })->Args ({ 96000, 0 })->Args ({ 96000, 1 })->Unit (benchmark::kMicrosecond);

/** The final answer of a listen with the phase fit, on a bass-like pair (spectrum falling from
    150 Hz): second argument 0, a pure delay (the fit is refused after the first order's test);
    1, the reference turned by a 70 Hz all-pass (both orders are fitted and tested). */
void estimateWithPhase (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const zela::testing::NoiseSpec spec { sampleRate, (int) (sampleRate * 3.0), 30.0, 0.45 * sampleRate, 1, 0.1, 150.0 };
    const auto track = zela::testing::bandNoise (spec);
    auto reference = zela::testing::bandNoise (spec, 37.3);

    zela::testing::turnPhase (reference, { state.range (1) != 0, 70.0, 1, 0.707 }, sampleRate);

    zela::AlignmentEstimator estimator;
    estimator.prepare (sampleRate);
    estimator.reset (0);
    estimator.push (track.data(), reference.data(), (int) track.size());

    for (auto _ : state)
        benchmark::DoNotOptimize (estimator.estimateWithPhase());

    state.counters["phase"] = estimator.estimateWithPhase().phase.on ? 1.0 : 0.0;
}

BENCHMARK (estimateWithPhase)->Args ({ 48000, 0 })->Args ({ 48000, 1 })->Args ({ 96000, 1 })->Unit (benchmark::kMillisecond);

#ifdef __GLIBC__
/** The heap one prepared estimator holds at a sample rate (the object itself included), and the
    share of it that its phase fit holds (the fit and the three accumulations of whole frames). */
void estimatorMemory (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    double estimatorBytes = 0.0, phaseFitBytes = 0.0;

    for (auto _ : state)
    {
        const double before = heapBytesInUse();
        auto estimator = std::make_unique<zela::AlignmentEstimator>();
        estimator->prepare (sampleRate);
        estimatorBytes = heapBytesInUse() - before;

        const double beforeFit = heapBytesInUse();
        auto fit = std::make_unique<zela::PhaseFit>();
        fit->prepare (sampleRate, estimator->getTransformSize());
        std::vector<zela::AccumulatedSpectra> accumulations (3);   // whole frames, even ones, odd ones

        for (auto& spectra : accumulations)
            spectra.prepare (estimator->getTransformSize());

        phaseFitBytes = heapBytesInUse() - beforeFit;
    }

    constexpr double mebibyte = 1024.0 * 1024.0;
    state.counters["MiB"] = estimatorBytes / mebibyte;
    state.counters["phase fit MiB"] = phaseFitBytes / mebibyte;
}

BENCHMARK (estimatorMemory)->Arg (48000)->Arg (96000)->Iterations (1)->Unit (benchmark::kMillisecond);
#endif

} // namespace
