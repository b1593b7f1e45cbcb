#include "HeapInUse.h"
#include "ZelaProcessor.h"

#include <benchmark/benchmark.h>

#include <thread>

// What one link group holds on the heap, measured as the estimator's memory is (the heap in use
// before and after, every thread's): a publishing reference, each linked track (its rings), what
// the first reading of its meter adds (the buffers its analysis thread pairs the meter in) and what
// its first linked listen adds (those it pairs the listen in), and a second reference waiting in
// line.
#ifdef __GLIBC__
namespace
{
    using Role = ZelaProcessor::LinkRole;

    /** The heap that `change` leaves in use, once the instances' analysis threads have had time
        to follow it. */
    template <typename Change>
    double heapTakenBy (Change&& change)
    {
        const double before = heapBytesInUse();
        change();
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        return heapBytesInUse() - before;
    }
}

static void LinkMemory (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const double rate = (double) state.range (0);
    double reference = 0.0, track = 0.0, meterRead = 0.0, listen = 0.0, waiting = 0.0;

    for (auto _ : state)
    {
        std::array<ZelaProcessor, 3> instances;
        for (auto& instance : instances)
            instance.prepareToPlay (rate, 512);

        reference = heapTakenBy ([&] { instances[0].setLink (1, Role::reference); });
        track = heapTakenBy ([&] { instances[1].setLink (1, Role::track); });
        meterRead = heapTakenBy ([&] { instances[1].hasMeterReading(); });
        listen = heapTakenBy ([&] { instances[1].startAlign(); });
        instances[1].cancelAlign();
        waiting = heapTakenBy ([&] { instances[2].setLink (1, Role::reference); });
    }

    constexpr double mebibyte = 1024.0 * 1024.0;
    state.counters["reference MiB"] = reference / mebibyte;
    state.counters["track MiB"] = track / mebibyte;
    state.counters["meter read MiB"] = meterRead / mebibyte;
    state.counters["first listen MiB"] = listen / mebibyte;
    state.counters["waiting reference MiB"] = waiting / mebibyte;
}
BENCHMARK (LinkMemory)->Arg (44100)->Arg (48000)->Arg (96000)->Iterations (1)->Unit (benchmark::kMillisecond);
#endif
