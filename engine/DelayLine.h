#pragma once

#include <array>
#include <vector>

namespace zela
{

/** One setting of a DelayLine: a whole-sample delay plus, when the total is fractional, a
    32-tap windowed-sinc interpolator centred between taps 15 and 16. */
struct DelayKernel
{
    int integerDelay = 0;
    bool fractional = false;
    bool inverted = false;
    std::array<double, 32> taps {};
};

/**
    Moves one or two channels in time by a fractional number of samples within +/-10 ms, and
    optionally inverts their polarity.

    Every line delays by its base latency (10 ms + 16 samples) plus the requested delay, so a
    negative request moves the signal earlier on the latency-compensated timeline. Changes made
    with setTarget() are crossfaded over 20 ms with a raised cosine; only the latest pending
    change survives a running fade.

    Not thread-safe: every call belongs to the audio thread. Nothing allocates outside prepare().
*/
class DelayLine
{
public:
    DelayLine() = default;

    /** Sizes the line for a sample rate and 1 or 2 channels, clears history, setting 0 / upright. */
    void prepare (double sampleRate, int numChannels);

    /** Queues a change that process() fades in. NaN/Inf delays become 0; delays are clamped. */
    void setTarget (double delaySamples, bool inverted);

    /** Applies a setting at once, without a fade. */
    void setImmediately (double delaySamples, bool inverted);

    /** Zeroes the history, keeps the current setting, drops a running fade and any pending change. */
    void clear();

    /** Delays the first min(channels, numChannels) channels in place. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    int getBaseLatency() const noexcept       { return baseLatency; }
    int getMaximumDelay() const noexcept      { return maximumDelay; }
    double getCurrentDelay() const noexcept   { return currentDelay; }
    bool isCurrentlyInverted() const noexcept { return currentInverted; }
    bool isFading() const noexcept            { return fadePosition < fadeLength; }
    const DelayKernel& getCurrentKernel() const noexcept { return kernels[0]; }

    /** Fills a kernel for a requested delay (samples, relative to the base latency). */
    void design (DelayKernel& kernel, double requestedDelay, bool inverted) const noexcept;

private:
    double sanitiseDelay (double delaySamples) const noexcept;
    double read (const DelayKernel& kernel, int channel) const noexcept;

    double sampleRate = 48000.0;
    int maximumDelay = 480;
    int baseLatency = 496;
    int ringLength = 994;
    int writeIndex = 0;
    int channelCount = 1;
    std::array<std::vector<float>, 2> rings;
    std::array<DelayKernel, 2> kernels {};
    double currentDelay = 0.0;
    double pendingDelay = 0.0;
    bool currentInverted = false;
    bool pendingInverted = false;
    bool changePending = false;
    int fadeLength = 960;
    int fadePosition = 960;
};

} // namespace zela
