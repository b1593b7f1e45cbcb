#include "DelayLine.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int numTaps = 32;
    constexpr int centreTap = 15;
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

    bool isFiniteSample (float x) noexcept { return std::isfinite (x); }
}

void DelayLine::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    channelCount = std::clamp (numChannels, 1, 2);
    maximumDelay = (int) std::lround (sampleRate * 0.01);
    baseLatency = maximumDelay + 16;
    ringLength = 2 * maximumDelay + 34;

    for (auto& ring : rings)
        ring.assign ((size_t) ringLength, 0.0f);

    fadeLength = std::max (1, (int) std::lround (sampleRate * 0.02));
    writeIndex = 0;
    currentDelay = pendingDelay = 0.0;
    currentInverted = pendingInverted = false;
    changePending = false;

    design (kernels[0], 0.0, false);
    fadePosition = fadeLength;
}

double DelayLine::sanitiseDelay (double delaySamples) const noexcept
{
    if (! std::isfinite (delaySamples))
        return 0.0;

    return std::clamp (delaySamples, (double) -maximumDelay, (double) maximumDelay);
}

void DelayLine::design (DelayKernel& kernel, double requestedDelay, bool inverted) const noexcept
{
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

    for (auto& tap : kernel.taps)
        tap /= sum;
}

void DelayLine::setTarget (double delaySamples, bool inverted)
{
    const double d = sanitiseDelay (delaySamples);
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
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0f);

    writeIndex = 0;
    design (kernels[0], currentDelay, currentInverted);
    fadePosition = fadeLength;
    changePending = false;
}

double DelayLine::read (const DelayKernel& kernel, int channel) const noexcept
{
    const float* ring = rings[(size_t) channel].data();
    int p = writeIndex - kernel.integerDelay;
    double y;

    if (kernel.fractional)
    {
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

void DelayLine::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numSamples < 1 || channels == nullptr)
        return;

    const int k = std::min (channelCount, numChannels);

    for (int i = 0; i < numSamples; ++i)
    {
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
            rings[(size_t) j][(size_t) writeIndex] = isFiniteSample (x) ? x : 0.0f;
        }

        if (fadePosition < fadeLength)
        {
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

        if (++writeIndex == ringLength)
            writeIndex = 0;
    }
}

} // namespace zela
