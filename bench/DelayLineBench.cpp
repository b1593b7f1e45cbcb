/*
 * Measures what the delay line costs per stereo frame at three sample rates. Each benchmark passes
 * its setting to one shared routine, which prepares a line, jumps it to its starting delay without
 * a fade, and then processes the same two buffers in place, block after block. Only the
 * crossfading setting touches the line's target inside the timed loop.
 */
#include "DelayLine.h"
#include "RealTimeShare.h"

#include <vector>

namespace
{
    constexpr int blockSize = 512;

    enum class Setting { fractional, crossfading, whole };

    /** A stereo line in 512-sample blocks: steady on a fractional or a whole delay, or given a new
        target whenever a fade ends, so that it is always crossfading. */
    void stereoDelayLine (benchmark::State& state, Setting setting)
    {
        const double sampleRate = (double) state.range (0);
        const double delay = setting == Setting::whole ? 60.0 : 12.37;
        zela::DelayLine line;
        line.prepare (sampleRate, 2);
        line.setImmediately (delay, false);
        std::vector<float> left (blockSize, 0.25f), right (blockSize, -0.25f);
        float* channels[] = { left.data(), right.data() };
        double target = delay;

        for (auto _ : state)
        {
            // Flipping both the sign and the polarity makes every new target differ from the
            // current state, so a fade has something to do: from 12.37 upright to -12.37 inverted,
            // then back.
            if (setting == Setting::crossfading && ! line.isFading())
                line.setTarget (target = -target, ! line.isCurrentlyInverted());
            line.process (channels, 2, blockSize);
            benchmark::DoNotOptimize (left.data());
        }
        reportRealTimeShare (state, blockSize, sampleRate);
    }
}

static void DelayLineStereoSteady (benchmark::State& state) { stereoDelayLine (state, Setting::fractional); }
static void DelayLineStereoFading (benchmark::State& state) { stereoDelayLine (state, Setting::crossfading); }
static void DelayLineStereoWhole (benchmark::State& state)  { stereoDelayLine (state, Setting::whole); }
BENCHMARK (DelayLineStereoSteady)->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000);
BENCHMARK (DelayLineStereoFading)->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000);
BENCHMARK (DelayLineStereoWhole)->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000);
