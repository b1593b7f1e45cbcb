#pragma once

#include <benchmark/benchmark.h>

/** Adds the counters every audio benchmark reports: nanoseconds per sample frame, and the share
    of one core that processing in real time at the given rate takes, in percent. */
inline void reportRealTimeShare (benchmark::State& state, int framesPerIteration, double sampleRate)
{
    using benchmark::Counter;
    state.SetItemsProcessed ((int64_t) state.iterations() * framesPerIteration);
    state.counters["ns_per_frame"] = Counter (framesPerIteration * 1e-9, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["core_%"] = Counter (framesPerIteration / sampleRate * 0.01, Counter::kIsIterationInvariantRate | Counter::kInvert);
}
