#include "FirstEstimator.h"

#include "BandWeighting.h"
#include "CorrelationPeak.h"

#include <algorithm>
#include <cmath>

namespace zela::eval
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    double energy (const std::vector<float>& x)
    {
        double sum = 0.0;

        for (const float v : x)
            sum += (double) v * v;

        return sum;
    }
}

FirstEstimator::FirstEstimator (double rate)
    : sampleRate (rate), transformSize (rate <= 50000.0 ? 4096 : 8192),
      forward (rate <= 50000.0 ? 12 : 13), interpolating (rate <= 50000.0 ? 14 : 15)
{
    const auto n = (size_t) transformSize;
    trackFrame.assign (n, 0.0f);
    referenceFrame.assign (n, 0.0f);
    window.resize (n);
    trackSpectrum.assign (n, {});
    referenceSpectrum.assign (n, {});
    cross.assign (n, {});
    correlation.assign (4 * n, {});

    for (size_t i = 0; i < n; ++i)
        window[i] = (float) (0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) n));
}

AlignResult FirstEstimator::listen (const std::vector<float>& track, const std::vector<float>& reference, int analysisBand)
{
    band = analysisBand;
    fill = frames = 0;
    std::fill (cross.begin(), cross.end(), std::complex<double> {});
    const int chunk = (int) std::lround (sampleRate * 0.005);
    const auto total = (long long) std::min (track.size(), reference.size());

    for (long long consumed = 0; consumed < total;)
    {
        const int count = (int) std::min<long long> (chunk, total - consumed);
        push (track.data() + consumed, reference.data() + consumed, count);
        consumed += count;

        if (acceptedSeconds() >= 2.0 || (double) consumed >= sampleRate * 15.0)
            break;
    }

    return estimate();
}

void FirstEstimator::push (const float* track, const float* reference, int count)
{
    for (int done = 0; done < count;)
    {
        const int m = std::min (transformSize - fill, count - done);
        std::copy (track + done, track + done + m, trackFrame.begin() + fill);
        std::copy (reference + done, reference + done + m, referenceFrame.begin() + fill);
        fill += m;
        done += m;

        if (fill == transformSize)
        {
            analyseFrame();
            std::copy (trackFrame.begin() + transformSize / 2, trackFrame.end(), trackFrame.begin());
            std::copy (referenceFrame.begin() + transformSize / 2, referenceFrame.end(), referenceFrame.begin());
            fill = transformSize / 2;
        }
    }
}

void FirstEstimator::analyseFrame()
{
    const double floor = transformSize * 1e-5, t = energy (trackFrame), r = energy (referenceFrame);

    if (! std::isfinite (t) || ! std::isfinite (r) || ! (t > floor && r > floor))
        return;

    for (size_t i = 0; i < window.size(); ++i)
    {
        trackSpectrum[i] = (double) trackFrame[i] * window[i];
        referenceSpectrum[i] = (double) referenceFrame[i] * window[i];
    }

    forward.forward (trackSpectrum.data());
    forward.forward (referenceSpectrum.data());

    for (int k = 0; k <= transformSize / 2; ++k)
        cross[(size_t) k] += std::conj (trackSpectrum[(size_t) k]) * referenceSpectrum[(size_t) k];

    ++frames;
}

AlignResult FirstEstimator::estimate()
{
    if (acceptedSeconds() < 0.5)
        return {};

    std::fill (correlation.begin(), correlation.end(), std::complex<double> {});
    const auto edges = bandEdgesFor (band, sampleRate);
    const int size = (int) correlation.size();

    for (int j = 1; j < transformSize / 2; ++j)
    {
        const double magnitude = std::abs (cross[(size_t) j]);

        if (magnitude > 1e-30)
        {
            correlation[(size_t) j] = cross[(size_t) j] / magnitude * bandWeight (j * sampleRate / transformSize, edges, sampleRate);
            correlation[(size_t) (size - j)] = std::conj (correlation[(size_t) j]);
        }
    }

    interpolating.inverse (correlation.data());
    const int halfWidth = 4 * (int) std::lround (sampleRate * 0.01);
    const auto peak = findCorrelationPeak (correlation, halfWidth);

    if (! std::isfinite (peak.magnitude) || peak.magnitude <= 0.0)
        return {};

    AlignResult result;
    result.found = true;
    result.delaySamples = (peak.index + peak.offset) / 4.0;
    result.inverted = peak.value < 0.0;
    result.confidence = peak.sideLobe > 0.0 ? peak.magnitude / peak.sideLobe : 100.0;
    result.quality = std::abs (peak.index) >= halfWidth - 4 ? 0 : result.confidence >= 3.0 ? 2 : result.confidence >= 1.8 ? 1 : 0;
    return result;
}

} // namespace zela::eval
