/*
 * Delays one or two channels by a base latency plus a signed, possibly fractional offset, with
 * optional inversion. design() turns an offset into a kernel and read() applies it to the history
 * ring. setTarget() only records a request, which process() later picks up and crossfades in.
 * prepare() must run first because it sizes the rings, and nothing here locks, so setters and
 * process() must not overlap.
 */
#pragma once

// The delay stage as it was before it worked a block at a time: one sample after another through
// a ring, every tap read with a wrap test, in double precision. Kept, unchanged but for its name,
// as the reference that the block-wise stage must match.

#include "DelayLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zela::test
{

class PreviousDelayLine
{
public:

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
    // During a fade this is the incoming kernel, which currentDelay and currentInverted describe
    // too.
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
    // Slot 0 is in force or fading in; slot 1 is fading out and is read only during a fade.
    std::array<DelayKernel, 2> kernels {};
    double currentDelay = 0.0;
    double pendingDelay = 0.0;
    bool currentInverted = false;
    bool pendingInverted = false;
    bool changePending = false;
    int fadeLength = 960;
    int fadePosition = 960;
};

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int numTaps = 32;
    constexpr int centreTap = 15;
    constexpr double kaiserBeta = 8.0;

    /** Modified Bessel function of the first kind, order 0, by its power series. */
    double besselI0 (double x) noexcept
    {
        // Each term is the last times (x / 2k) squared: for x = 8 they start 1, 16, 64 and shrink
        // once k passes 4.
        double sum = 1.0, term = 1.0;
        const double halfX = x * 0.5;

        for (int k = 1; k < 40; ++k)
        {
            const double ratio = halfX / k;
            term *= ratio * ratio;
            sum += term;
        }

        return sum;
    }

    bool isFiniteSample (float x) noexcept { return std::isfinite (x); }
}

inline void PreviousDelayLine::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    channelCount = std::clamp (numChannels, 1, 2);
    // At 48 kHz this gives 480 samples of range, 496 of latency and 994 slots. The extra 16 keeps
    // the newest tap at least one sample old at the most negative offset, and the oldest lies at
    // most 991 back, inside the ring.
    maximumDelay = (int) std::lround (sampleRate * 0.01);
    baseLatency = maximumDelay + 16;
    ringLength = 2 * maximumDelay + 34;

    for (auto& ring : rings)
        ring.assign ((size_t) ringLength, 0.0f);

    // At least 1, because process() divides by it.
    fadeLength = std::max (1, (int) std::lround (sampleRate * 0.02));
    writeIndex = 0;
    currentDelay = pendingDelay = 0.0;
    currentInverted = pendingInverted = false;
    changePending = false;

    design (kernels[0], 0.0, false);
    fadePosition = fadeLength;
}

inline double PreviousDelayLine::sanitiseDelay (double delaySamples) const noexcept
{
    if (! std::isfinite (delaySamples))
        return 0.0;

    return std::clamp (delaySamples, (double) -maximumDelay, (double) maximumDelay);
}

inline void PreviousDelayLine::design (DelayKernel& kernel, double requestedDelay, bool inverted) const noexcept
{
    // Rounding down keeps the fraction non-negative: with a latency of 496, an offset of -0.25
    // gives 495 whole and 0.75 left.
    const double total = baseLatency + requestedDelay;
    const double whole = std::floor (total);
    double fraction = total - whole;

    if (fraction > 0.999999999)
    {
        kernel.integerDelay = (int) whole + 1;
        fraction = 0.0;
    }
    else
    {
        kernel.integerDelay = (int) whole;
    }

    kernel.inverted = inverted;
    kernel.fractional = fraction > 1e-9;

    // The taps keep their old contents here; read() ignores them for a whole-sample delay.
    if (! kernel.fractional)
        return;

    const double windowNorm = besselI0 (kaiserBeta);
    double sum = 0.0;

    for (int i = 0; i < numTaps; ++i)
    {
        // The sinc peaks at i = 15 + fraction. For 0.25, tap 15 sits at x = -0.25 and tap 16 at
        // 0.75, so the nearer sample weighs more.
        const double x = i - centreTap - fraction;
        const double sinc = std::abs (x) < 1e-12 ? 1.0 : std::sin (pi * x) / (pi * x);
        const double t = x * 0.0625;
        const double window = std::abs (t) >= 1.0 ? 0.0 : besselI0 (kaiserBeta * std::sqrt (1.0 - t * t)) / windowNorm;
        kernel.taps[(size_t) i] = window * sinc;
        sum += kernel.taps[(size_t) i];
    }

    // Scaled to sum to one, so a constant signal keeps its level at every fraction.
    for (auto& tap : kernel.taps)
        tap /= sum;
}

inline void PreviousDelayLine::setTarget (double delaySamples, bool inverted)
{
    const double d = sanitiseDelay (delaySamples);
    // Compared with the newest request, not the setting in force: with 0 in force and 10 queued, a
    // return to 0 must still replace the 10.
    const double latestDelay = changePending ? pendingDelay : currentDelay;
    const bool latestInverted = changePending ? pendingInverted : currentInverted;

    if (d != latestDelay || inverted != latestInverted)
    {
        pendingDelay = d;
        pendingInverted = inverted;
        changePending = true;
    }
}

inline void PreviousDelayLine::setImmediately (double delaySamples, bool inverted)
{
    currentDelay = sanitiseDelay (delaySamples);
    currentInverted = inverted;
    design (kernels[0], currentDelay, currentInverted);
    fadePosition = fadeLength;
    changePending = false;
}

inline void PreviousDelayLine::clear()
{
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0f);

    writeIndex = 0;
    // currentDelay already holds the target of a running fade, so that target is what survives.
    design (kernels[0], currentDelay, currentInverted);
    fadePosition = fadeLength;
    changePending = false;
}

inline double PreviousDelayLine::read (const DelayKernel& kernel, int channel) const noexcept
{
    const float* ring = rings[(size_t) channel].data();
    int p = writeIndex - kernel.integerDelay;
    double y;

    if (kernel.fractional)
    {
        // Tap 0 reads the newest sample and later taps step back in time. With writeIndex 100,
        // integerDelay 496 and 994 slots, p is -381 and wraps to 613.
        p += centreTap;
        if (p < 0)            p += ringLength;
        if (p >= ringLength)  p -= ringLength;

        y = 0.0;
        for (int i = 0; i < numTaps; ++i)
        {
            int index = p - i;
            if (index < 0)
                index += ringLength;
            y += kernel.taps[(size_t) i] * ring[index];
        }
    }
    else
    {
        if (p < 0)
            p += ringLength;
        y = ring[p];
    }

    return kernel.inverted ? -y : y;
}

inline void PreviousDelayLine::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numSamples < 1 || channels == nullptr)
        return;

    const int k = std::min (channelCount, numChannels);

    for (int i = 0; i < numSamples; ++i)
    {
        // A request made during a fade waits for its end, so at most two kernels sound at once.
        // The old kernel is copied before design() overwrites slot 0.
        if (changePending && fadePosition >= fadeLength)
        {
            kernels[1] = kernels[0];
            design (kernels[0], pendingDelay, pendingInverted);
            currentDelay = pendingDelay;
            currentInverted = pendingInverted;
            changePending = false;
            fadePosition = 0;
        }

        for (int j = 0; j < k; ++j)
        {
            const float x = channels[j][i];
            // Stored before the output overwrites the same buffer. A NaN kept here would spoil
            // every output whose taps reach it.
            rings[(size_t) j][(size_t) writeIndex] = isFiniteSample (x) ? x : 0.0f;
        }

        if (fadePosition < fadeLength)
        {
            // The two weights sum to one. Over 960 steps g is 0.5 at position 479 and reaches 1 at
            // 959, so the switch to the plain path makes no jump.
            const double g = 0.5 - 0.5 * std::cos ((fadePosition + 1) * pi / fadeLength);

            for (int j = 0; j < k; ++j)
                channels[j][i] = (float) (read (kernels[0], j) * g + read (kernels[1], j) * (1.0 - g));

            ++fadePosition;
        }
        else
        {
            for (int j = 0; j < k; ++j)
                channels[j][i] = (float) read (kernels[0], j);
        }

        // Stepped once per frame, after all channels, because the rings share this index.
        if (++writeIndex == ringLength)
            writeIndex = 0;
    }
}

} // namespace zela::test
