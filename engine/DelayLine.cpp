/*
 * Delays up to two channels in place by a fixed latency plus a signed, possibly fractional offset,
 * with optional inversion. Input is copied into a linear history and read back either as a scaled
 * copy or through a windowed-sinc filter. kernels[0] is the setting in force or fading in,
 * kernels[1] the one fading out, and fadePosition equal to fadeLength means no fade. A new target
 * stays pending until process() can start its crossfade. prepare() must come first, as it sizes
 * the histories and the fade.
 */
#include "DelayLine.h"
#include "RaisedCosineFade.h"
#include "SampleBlocks.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int numTaps = blocks::numTaps;
    constexpr int centreTap = 15;
    constexpr int minimumRoom = 2048;   // new samples the history takes before it is moved back
    constexpr int fadeChunk = 256;      // frames of the incoming setting held on the stack while fading
    constexpr double kaiserBeta = 8.0;

    /** Modified Bessel function of the first kind, order 0, by its power series. */
    double besselI0 (double x) noexcept
    {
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
}

void DelayLine::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    channelCount = std::clamp (numChannels, 1, 2);
    maximumDelay = (int) std::lround (sampleRate * 0.01);
    // The 16 extra samples keep the filter from reading ahead: at the most negative offset the
    // total delay is 16, and the taps reach 15 samples newer than that. At 48 kHz maximumDelay is
    // 480 and the latency 496.
    baseLatency = maximumDelay + 16;
    historyLength = 2 * maximumDelay + 16 + numTaps;   // the longest delay plus the taps behind it
    capacity = historyLength + std::max (minimumRoom, historyLength);

    for (size_t channel = 0; channel < histories.size(); ++channel)
        histories[channel].assign ((int) channel < channelCount ? (size_t) capacity : 0, 0.0f);

    fadeLength = fadeLengthFor (sampleRate);
    fadeGains = raisedCosineFade (fadeLength);

    writePosition = historyLength;
    currentDelay = pendingDelay = 0.0;
    currentInverted = pendingInverted = false;
    changePending = false;

    design (kernels[0], 0.0, false);
    fadePosition = fadeLength;
}

double DelayLine::sanitiseDelay (double delaySamples) const noexcept
{
    // std::clamp would let NaN through, and design() converts the delay to an int.
    if (! std::isfinite (delaySamples))
        return 0.0;

    return std::clamp (delaySamples, (double) -maximumDelay, (double) maximumDelay);
}

void DelayLine::design (DelayKernel& kernel, double requestedDelay, bool inverted) const noexcept
{
    const double total = baseLatency + requestedDelay;
    const double whole = std::floor (total);
    double fraction = total - whole;

    // Rounding can leave a total such as 497.9999999999 just under a whole number; it is taken as
    // 498, which needs no filter.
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

    // A whole delay leaves the previous taps in place, so they are meaningful only while
    // fractional is set.
    if (! kernel.fractional)
        return;

    const double windowNorm = besselI0 (kaiserBeta);
    double sum = 0.0;

    for (int i = 0; i < numTaps; ++i)
    {
        const double x = i - centreTap - fraction;
        const double sinc = std::abs (x) < 1e-12 ? 1.0 : std::sin (pi * x) / (pi * x);
        const double t = x * 0.0625;
        const double window = std::abs (t) >= 1.0 ? 0.0 : besselI0 (kaiserBeta * std::sqrt (1.0 - t * t)) / windowNorm;
        kernel.taps[(size_t) i] = window * sinc;
        sum += kernel.taps[(size_t) i];
    }

    const double sign = inverted ? -1.0 : 1.0;
    for (int i = 0; i < numTaps; ++i)
    {
        // Dividing by the sum gives unity gain for a constant signal. processingTaps runs from the
        // oldest sample to the newest, hence the reversal, and carries the polarity, which taps
        // does not.
        kernel.taps[(size_t) i] /= sum;
        kernel.processingTaps[(size_t) (numTaps - 1 - i)] = (float) (sign * kernel.taps[(size_t) i]);
    }
}

void DelayLine::setTarget (double delaySamples, bool inverted)
{
    const double d = sanitiseDelay (delaySamples);
    // Compares with the latest request rather than the setting in force, so repeats are ignored.
    // Only the newest request waits: 5 and then 7 asked for during a fade leaves 7.
    const double latestDelay = changePending ? pendingDelay : currentDelay;
    const bool latestInverted = changePending ? pendingInverted : currentInverted;

    if (d != latestDelay || inverted != latestInverted)
    {
        pendingDelay = d;
        pendingInverted = inverted;
        changePending = true;
    }
}

void DelayLine::setImmediately (double delaySamples, bool inverted)
{
    currentDelay = sanitiseDelay (delaySamples);
    currentInverted = inverted;
    design (kernels[0], currentDelay, currentInverted);
    fadePosition = fadeLength;
    changePending = false;
}

void DelayLine::clear()
{
    for (auto& history : histories)
        std::fill (history.begin(), history.end(), 0.0f);

    // Starting historyLength samples in gives even the longest delay zeroed samples to read behind
    // the first new one.
    writePosition = historyLength;
    design (kernels[0], currentDelay, currentInverted);
    fadePosition = fadeLength;
    changePending = false;
}

void DelayLine::startFadeIfDue() noexcept
{
    if (! changePending || fadePosition < fadeLength)
        return;

    // The old kernel must be saved before design() overwrites it. There is room for one outgoing
    // setting only, which is why a change waits for a running fade to end.
    kernels[1] = kernels[0];
    design (kernels[0], pendingDelay, pendingInverted);
    currentDelay = pendingDelay;
    currentInverted = pendingInverted;
    changePending = false;
    fadePosition = 0;
}

void DelayLine::makeRoom (int numSamples) noexcept
{
    if (writePosition + numSamples <= capacity)
        return;

    for (int channel = 0; channel < channelCount; ++channel)
    {
        float* history = histories[(size_t) channel].data();
        // The ranges may overlap; a forward copy is correct because the destination lies below the
        // source. process() limits chunks to capacity - historyLength, so a chunk fits after the
        // move.
        std::copy (history + writePosition - historyLength, history + writePosition, history);
    }
    writePosition = historyLength;
}

void DelayLine::render (const DelayKernel& kernel, int channel, int start, float* destination, int numSamples) const noexcept
{
    const float* delayed = histories[(size_t) channel].data() + start - kernel.integerDelay;

    // The first tap applies to the oldest sample, numTaps - 1 - centreTap before the whole delay;
    // the last reaches centreTap samples after it.
    if (kernel.fractional)
        blocks::applyTaps (delayed - (numTaps - 1 - centreTap), kernel.processingTaps.data(), destination, numSamples);
    else
        blocks::copyScaled (delayed, kernel.inverted ? -1.0f : 1.0f, destination, numSamples);
}

void DelayLine::renderSteady (float* const* channels, int numChannels, int offset, int start, int numSamples) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
        render (kernels[0], channel, start, channels[channel] + offset, numSamples);
}

void DelayLine::renderFade (float* const* channels, int numChannels, int offset, int start, int numSamples) noexcept
{
    float incoming[fadeChunk];

    for (int done = 0; done < numSamples; done += fadeChunk)
    {
        const int count = std::min (fadeChunk, numSamples - done);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            float* destination = channels[channel] + offset + done;
            render (kernels[1], channel, start + done, destination, count);
            render (kernels[0], channel, start + done, incoming, count);
            // fadePosition stays unchanged here so that both channels get the same gains; the
            // caller advances it afterwards.
            blocks::crossfade (incoming, fadeGains.data() + fadePosition + done, destination, count);
        }
    }
}

void DelayLine::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numSamples < 1 || channels == nullptr)
        return;

    const int k = std::min (channelCount, numChannels);

    for (int offset = 0; offset < numSamples;)
    {
        const int chunk = std::min (numSamples - offset, capacity - historyLength);
        makeRoom (chunk);

        if (isSteadyWhole())
            pushSteadyWhole (channels, k, offset, chunk);
        else
            pushAndRender (channels, k, offset, chunk);

        // Channels that were not supplied take in silence: the histories share one writePosition,
        // and stale samples would otherwise be heard once the channel is supplied again.
        for (int channel = k; channel < channelCount; ++channel)
        {
            float* history = histories[(size_t) channel].data() + writePosition;
            std::fill (history, history + chunk, 0.0f);
        }

        writePosition += chunk;
        offset += chunk;
    }
}

// A pending change rules out the single-pass path, because only pushAndRender() starts fades.
bool DelayLine::isSteadyWhole() const noexcept
{
    return ! changePending && fadePosition >= fadeLength && ! kernels[0].fractional;
}

void DelayLine::pushSteadyWhole (float* const* channels, int numChannels, int offset, int numSamples) noexcept
{
    const float gain = kernels[0].inverted ? -1.0f : 1.0f;

    for (int channel = 0; channel < numChannels; ++channel)
        blocks::pushAndReadDelayed (channels[channel] + offset, histories[(size_t) channel].data() + writePosition,
                                    kernels[0].integerDelay, gain, numSamples);
}

void DelayLine::pushAndRender (float* const* channels, int numChannels, int offset, int numSamples) noexcept
{
    // The whole chunk must be stored first, since rendering overwrites the same buffers with
    // output.
    for (int channel = 0; channel < numChannels; ++channel)
        blocks::copyFinite (channels[channel] + offset, histories[(size_t) channel].data() + writePosition, numSamples);

    for (int done = 0; done < numSamples;)
    {
        // Checked again after each piece: with 100 samples of a fade left in a chunk of 512, a
        // waiting change starts its own fade at sample 100.
        startFadeIfDue();
        const int start = writePosition + done;

        if (fadePosition < fadeLength)
        {
            // Stopping at the fade's end keeps the reads within fadeGains.
            const int count = std::min (numSamples - done, fadeLength - fadePosition);
            renderFade (channels, numChannels, offset + done, start, count);
            fadePosition += count;
            done += count;
        }
        else
        {
            renderSteady (channels, numChannels, offset + done, start, numSamples - done);
            done = numSamples;
        }
    }
}

} // namespace zela
