#include "AlignmentEstimator.h"

#include "BandWeighting.h"
#include "CorrelationPeak.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double levelFloor = 1e-5;        // mean square, about -50 dBFS RMS
    constexpr double minimumSeconds = 0.5;
    constexpr double searchSeconds = 0.01;
    constexpr int interpolation = 4;

    double energy (const std::vector<float>& frame) noexcept
    {
        double sum = 0.0;

        for (const float x : frame)
            sum += (double) x * (double) x;

        return sum;
    }

    int grade (int index, int halfWidth, double confidence) noexcept
    {
        if (std::abs (index) >= halfWidth - interpolation)
            return 0;   // within one sample of the window's edge: the true peak may lie beyond it

        if (confidence >= 3.0)
            return 2;

        return confidence >= 1.8 ? 1 : 0;
    }
}

AlignmentEstimator::AlignmentEstimator()
{
    prepare (48000.0);
}

void AlignmentEstimator::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const int order = sampleRate <= 50000.0 ? 12 : 13;
    transformSize = 1 << order;

    forwardTransform = std::make_unique<RadixTwoFft> (order);
    interpolatingTransform = std::make_unique<RadixTwoFft> (order + 2);

    const auto n = (size_t) transformSize;
    trackFrame.assign (n, 0.0f);
    referenceFrame.assign (n, 0.0f);
    trackSpectrum.assign (n, {});
    referenceSpectrum.assign (n, {});
    crossSpectrum.assign (n, {});
    correlation.assign (n * interpolation, {});

    window.resize (n);

    for (size_t i = 0; i < n; ++i)
        window[i] = (float) (0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) n));

    fill = 0;
    frames = 0;
}

void AlignmentEstimator::reset (int newBand) noexcept
{
    band = newBand;
    fill = 0;
    frames = 0;
    std::fill (crossSpectrum.begin(), crossSpectrum.end(), Complex {});
}

void AlignmentEstimator::push (const float* track, const float* reference, int count) noexcept
{
    int done = 0;

    while (done < count)
    {
        const int m = std::min (transformSize - fill, count - done);
        std::copy (track + done, track + done + m, trackFrame.begin() + fill);
        std::copy (reference + done, reference + done + m, referenceFrame.begin() + fill);
        fill += m;
        done += m;

        if (fill == transformSize)
        {
            analyseFrame();

            const int half = transformSize / 2;
            std::copy (trackFrame.begin() + half, trackFrame.end(), trackFrame.begin());
            std::copy (referenceFrame.begin() + half, referenceFrame.end(), referenceFrame.begin());
            fill = half;
        }
    }
}

double AlignmentEstimator::acceptedSeconds() const noexcept
{
    return (transformSize / 2) * (double) frames / sampleRate;
}

void AlignmentEstimator::analyseFrame() noexcept
{
    if (! frameIsLoudEnough())
        return;

    windowInto (trackFrame, trackSpectrum);
    windowInto (referenceFrame, referenceSpectrum);
    forwardTransform->forward (trackSpectrum.data());
    forwardTransform->forward (referenceSpectrum.data());
    accumulateCrossSpectrum();
    ++frames;
}

bool AlignmentEstimator::frameIsLoudEnough() const noexcept
{
    const double trackEnergy = energy (trackFrame);
    const double referenceEnergy = energy (referenceFrame);

    // Comparisons with NaN are false, so a NaN frame fails here too; infinities need their own test.
    if (! std::isfinite (trackEnergy) || ! std::isfinite (referenceEnergy))
        return false;

    const double floor = transformSize * levelFloor;
    return trackEnergy > floor && referenceEnergy > floor;
}

void AlignmentEstimator::windowInto (const std::vector<float>& frame, std::vector<Complex>& spectrum) const noexcept
{
    for (size_t i = 0; i < frame.size(); ++i)
        spectrum[i] = { (double) frame[i] * (double) window[i], 0.0 };
}

void AlignmentEstimator::accumulateCrossSpectrum() noexcept
{
    for (int k = 0; k <= transformSize / 2; ++k)
    {
        const auto t = trackSpectrum[(size_t) k];
        const auto r = referenceSpectrum[(size_t) k];
        crossSpectrum[(size_t) k] += Complex { t.real() * r.real() + t.imag() * r.imag(),
                                               t.real() * r.imag() - t.imag() * r.real() };
    }
}

AlignResult AlignmentEstimator::estimate() noexcept
{
    if (acceptedSeconds() < minimumSeconds)
        return {};

    fillWeightedCorrelationSpectrum();
    interpolatingTransform->inverse (correlation.data());

    const int halfWidth = searchHalfWidth();
    const auto peak = findCorrelationPeak (correlation, halfWidth);

    if (! std::isfinite (peak.magnitude) || peak.magnitude <= 0.0)
        return {};

    AlignResult result;
    result.found = true;
    result.delaySamples = (peak.index + peak.offset) / interpolation;
    result.inverted = peak.value < 0.0;
    result.confidence = peak.sideLobe > 0.0 ? peak.magnitude / peak.sideLobe : 100.0;
    result.quality = grade (peak.index, halfWidth, result.confidence);
    return result;
}

void AlignmentEstimator::fillWeightedCorrelationSpectrum() noexcept
{
    std::fill (correlation.begin(), correlation.end(), Complex {});

    const auto edges = bandEdgesFor (band, sampleRate);
    const int size = (int) correlation.size();

    for (int j = 1; j < transformSize / 2; ++j)
    {
        const auto cross = crossSpectrum[(size_t) j];
        const double magnitude = std::hypot (cross.real(), cross.imag());

        if (! (magnitude > 1e-30))
            continue;

        const double weight = bandWeight (j * sampleRate / transformSize, edges, sampleRate);
        const Complex value = cross / magnitude * weight;
        correlation[(size_t) j] = value;
        correlation[(size_t) (size - j)] = std::conj (value);
    }
}

int AlignmentEstimator::searchHalfWidth() const noexcept
{
    return interpolation * (int) std::lround (sampleRate * searchSeconds);
}

} // namespace zela
