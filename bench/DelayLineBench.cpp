#include "DelayLine.h"
#include "RealTimeShare.h"

#include <vector>

namespace
{
    constexpr int blockSize = 512;

    /** Stereo line at 48 kHz on a fractional delay; when fading, a new target every block. */
    void stereoDelayLine (benchmark::State& state, bool keepFading)
    {
        zela::DelayLine line;
        line.prepare (48000.0, 2);
        line.setImmediately (12.37, false);
        std::vector<float> left (blockSize, 0.25f), right (blockSize, -0.25f);
        float* channels[] = { left.data(), right.data() };
        double target = 12.37;

        for (auto _ : state)
        {
            if (keepFading && ! line.isFading())
                line.setTarget (target = -target, ! line.isCurrentlyInverted());
            line.process (channels, 2, blockSize);
            benchmark::DoNotOptimize (left.data());
        }
        reportRealTimeShare (state, blockSize, 48000.0);
    }
}

static void DelayLineStereoSteady (benchmark::State& state) { stereoDelayLine (state, false); }
static void DelayLineStereoFading (benchmark::State& state) { stereoDelayLine (state, true); }
BENCHMARK (DelayLineStereoSteady);
BENCHMARK (DelayLineStereoFading);
