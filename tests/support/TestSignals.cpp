#include "TestSignals.h"

#include "BandWeighting.h"
#include "LagRefinement.h"
#include "PhaseStage.h"
#include "RadixTwoFft.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace zela::testing
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
}

std::vector<float> bandNoise (const NoiseSpec& spec, double delaySamples, const FrequencyResponse& response)
{
    int order = 1;

    while ((1 << order) < spec.length)
        ++order;

    const RadixTwoFft fft (order);
    const int size = fft.getSize();
    std::vector<RadixTwoFft::Complex> spectrum ((size_t) size);
    std::mt19937 random (spec.seed);
    std::normal_distribution<double> gaussian;

    for (int k = 1; k < size / 2; ++k)
    {
        const RadixTwoFft::Complex value { gaussian (random), gaussian (random) };
        const double frequency = k * spec.sampleRate / size;
        const double rollOff = spec.rollOffHz > 0.0 ? 1.0 / (1.0 + std::pow (frequency / spec.rollOffHz, 2.0)) : 1.0;

        if (frequency < spec.lowHz || frequency > spec.highHz)
            continue;

        spectrum[(size_t) k] = value * rollOff * std::polar (1.0, -2.0 * pi * k * delaySamples / size)
                             * (response ? response (frequency) : 1.0);
        spectrum[(size_t) (size - k)] = std::conj (spectrum[(size_t) k]);
    }

    fft.inverse (spectrum.data());

    // The level is taken over the whole period, which a delay only rotates: a delayed copy keeps
    // exactly the same gain.
    double sumOfSquares = 0.0;

    for (const auto& value : spectrum)
        sumOfSquares += value.real() * value.real();

    const double gain = spec.rms / std::sqrt (std::max (sumOfSquares / size, 1e-300));
    std::vector<float> signal ((size_t) spec.length);

    for (int i = 0; i < spec.length; ++i)
        signal[(size_t) i] = (float) (spectrum[(size_t) i].real() * gain);

    return signal;
}

double evenlyWeightedDelay (const FrequencyResponse& path, double sampleRate, int transformSize, double nearLag)
{
    const auto edges = bandEdgesFor (0, sampleRate);
    std::vector<std::complex<double>> spectrum ((size_t) transformSize / 2);

    for (int j = 1; j < transformSize / 2; ++j)
    {
        const double hz = j * sampleRate / transformSize;
        const auto h = path (hz);
        spectrum[(size_t) j] = h / std::abs (h) * bandWeight (hz, edges, sampleRate);
    }

    return refineLag (spectrum, transformSize, nearLag);
}

double delayBestForTheSum (const FrequencyResponse& path, const std::function<double (double hz)>& sourcePower,
                           double sampleRate, int transformSize)
{
    const auto edges = bandEdgesFor (0, sampleRate);
    std::vector<std::complex<double>> spectrum ((size_t) transformSize / 2);

    for (int j = 1; j < transformSize / 2; ++j)
    {
        const double hz = j * sampleRate / transformSize;
        spectrum[(size_t) j] = path (hz) * sourcePower (hz) * bandWeight (hz, edges, sampleRate);
    }

    const auto sumAt = [&] (double lag)
    {
        const auto turn = std::polar (1.0, 2.0 * pi * lag / transformSize);
        std::complex<double> rotation = 1.0;
        double r = 0.0;

        for (size_t j = 1; j < spectrum.size(); ++j)
            r += (spectrum[j] * (rotation *= turn)).real();

        return std::abs (r);
    };

    const double reach = std::round (0.01 * sampleRate);
    double best = 0.0;

    for (double lag = -reach; lag <= reach; lag += 0.25)
        best = sumAt (lag) > sumAt (best) ? lag : best;

    return refineLag (spectrum, transformSize, best);
}

std::vector<std::complex<double>> paddedSpectrum (const std::vector<float>& signal)
{
    int order = 1;

    while ((size_t) (1 << order) < signal.size())
        ++order;

    const RadixTwoFft fft (order);
    std::vector<RadixTwoFft::Complex> spectrum ((size_t) fft.getSize());
    std::copy (signal.begin(), signal.end(), spectrum.begin());
    fft.forward (spectrum.data());
    return spectrum;
}

std::vector<float> filteredThrough (const std::vector<float>& signal, const FrequencyResponse& response, double sampleRate)
{
    auto spectrum = paddedSpectrum (signal);
    const int size = (int) spectrum.size();
    spectrum[0] = spectrum[(size_t) size / 2] = 0.0;

    for (int k = 1; k < size / 2; ++k)
    {
        spectrum[(size_t) k] *= response (k * sampleRate / size);
        spectrum[(size_t) (size - k)] = std::conj (spectrum[(size_t) k]);
    }

    RadixTwoFft ((int) std::lround (std::log2 (size))).inverse (spectrum.data());
    std::vector<float> out (signal.size());

    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (float) spectrum[i].real();

    return out;
}

void mixInto (std::vector<float>& a, const std::vector<float>& b, float gain)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] += gain * b[i];
}

void scale (std::vector<float>& signal, float gain)
{
    for (auto& x : signal)
        x *= gain;
}

void shapeIntoHits (std::vector<float>& signal, double sampleRate, int first, int period, double decaySamples,
                    double floor, double riseSeconds)
{
    const double rise = riseSeconds * sampleRate;

    for (size_t i = 0; i < signal.size(); ++i)
    {
        const int since = (((int) i - first) % period + period) % period;
        const double attack = std::min (1.0, since / rise);
        signal[i] *= (float) (floor + (1.0 - floor) * attack * std::exp (-since / decaySamples));
    }
}

void turnPhase (std::vector<float>& signal, const PhaseSetting& setting, double sampleRate)
{
    PhaseStage stage;
    stage.prepare (sampleRate, 1);
    stage.setImmediately (setting);
    float* channels[] = { signal.data() };
    stage.process (channels, 1, (int) signal.size());
}

} // namespace zela::testing
