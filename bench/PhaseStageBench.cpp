// The phase stage on a stereo block, steady and while it changes: nanoseconds per stereo frame.

#include "PhaseStage.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

/** Arguments: the order (0 off, 1, 2) and whether a change is under way through every block. */
void phaseStageStereo (benchmark::State& state)
{
    constexpr int blockSize = 512;
    const int order = (int) state.range (0);
    const bool changing = state.range (1) != 0;
    const zela::PhaseSetting setting { order > 0, 120.0, std::max (order, 1), 0.9 }, other { true, 300.0, 1, 0.707 };

    zela::PhaseStage stage;
    stage.prepare (48000.0, 2);
    stage.setImmediately (setting);

    // The stage runs on its own output block after block: an all-pass keeps the level.
    std::vector<float> left (blockSize), right (blockSize);
    std::mt19937 random (3);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    for (int i = 0; i < blockSize; ++i)
        left[(size_t) i] = right[(size_t) i] = uniform (random);

    float* channels[] = { left.data(), right.data() };
    bool toOther = true;

    for (auto _ : state)
    {
        if (changing && ! stage.isChanging())
            stage.setTarget ((toOther = ! toOther) ? other : setting);

        stage.process (channels, 2, blockSize);
        benchmark::DoNotOptimize (left.data());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);   // frames
}

BENCHMARK (phaseStageStereo)->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 2, 0 })->Args ({ 1, 1 })->Args ({ 2, 1 });

} // namespace
