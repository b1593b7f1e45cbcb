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

    /** What process() runs for a fractional delay: the taps in single precision, oldest sample
        first, with the polarity applied. */
    std::array<float, 32> processingTaps {};
};

/**
    Moves one or two channels in time by a fractional number of samples within +/-10 ms, and
    optionally inverts their polarity.

    Every line delays by its base latency (10 ms + 16 samples) plus the requested delay, so a
    negative request moves the signal earlier on the latency-compensated timeline. Changes made
    with setTarget() are crossfaded over 20 ms with a raised cosine; only the latest pending
    change survives a running fade.

    The history is kept as one straight run per channel, so a block of output is computed with
    the taps reading contiguous samples; a whole-sample delay is a copy, and both settings are
    computed only while a fade runs.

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
    void startFadeIfDue() noexcept;
    void makeRoom (int numSamples) noexcept;
    bool isSteadyWhole() const noexcept;
    void pushSteadyWhole (float* const* channels, int numChannels, int offset, int numSamples) noexcept;
    void pushAndRender (float* const* channels, int numChannels, int offset, int numSamples) noexcept;
    void render (const DelayKernel& kernel, int channel, int start, float* destination, int numSamples) const noexcept;
    void renderSteady (float* const* channels, int numChannels, int offset, int start, int numSamples) noexcept;
    void renderFade (float* const* channels, int numChannels, int offset, int start, int numSamples) noexcept;

    double sampleRate = 48000.0;
    int maximumDelay = 480;
    int baseLatency = 496;
    int historyLength = 992;   // samples before the current one that the longest kernel reads
    int capacity = 992 + 2048; // history plus room for new samples
    int writePosition = 992;   // where the next input sample goes
    int channelCount = 1;
    std::array<std::vector<float>, 2> histories;
    std::vector<float> fadeGains;   // the raised-cosine weight of the new setting, per fade step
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
