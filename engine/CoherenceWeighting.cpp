#include "CoherenceWeighting.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double largestCoherence = 0.99;
    constexpr double chanceMultiple = 2.0;   // coherence under this many times its chance level is no information

    // Bins this far below the band's loudest (40 dB in power) hold only what the window leaks in
    // from louder bins, which is alike in both signals whatever the delay: they get no vote.
    constexpr double powerFloor = 1e-4;

    // The coherence weights lean a little toward louder bins (the fourth root of the bin's power,
    // the geometric mean of the two signals'): the phase of bins near the edge of a source's
    // spectrum is pulled by leakage from its louder part.
    constexpr double levelExponent = 0.125;

    double loudestInBand (const AccumulatedSpectra& spectra, BandEdges edges, double sampleRate, int transformSize) noexcept
    {
        double loudest = 0.0;

        for (int j = 1; j < transformSize / 2; ++j)
            if (bandWeight (j * sampleRate / transformSize, edges, sampleRate) > 0.0)
                loudest = std::max (loudest, spectra.trackPower[(size_t) j] * spectra.referencePower[(size_t) j]);

        return loudest;
    }

    /** Coherence with the bias of `frames` independent frames removed; 0 when it is within chance. */
    double unbiasedCoherence (double coherence, double frames) noexcept
    {
        const double chance = 1.0 / std::max (frames, 1.0001);

        if (! (coherence > chanceMultiple * chance))
            return 0.0;

        return std::min ((coherence - chance) / (1.0 - chance), largestCoherence);
    }
}

CoherenceWeights weighCrossSpectrum (const AccumulatedSpectra& spectra, BandEdges edges, double sampleRate,
                                     int transformSize, std::vector<std::complex<double>>& likelihoodWeighted,
                                     std::vector<std::complex<double>>& coherenceWeighted) noexcept
{
    std::fill (likelihoodWeighted.begin(), likelihoodWeighted.end(), std::complex<double> {});
    std::fill (coherenceWeighted.begin(), coherenceWeighted.end(), std::complex<double> {});
    const double frames = spectra.effectiveFrames();
    const double loudest = loudestInBand (spectra, edges, sampleRate, transformSize);
    const double quietest = loudest * powerFloor * powerFloor;
    CoherenceWeights totals;
    double spread = 0.0, curvature = 0.0;

    for (int j = 1; j < transformSize / 2; ++j)
    {
        const auto k = (size_t) j;
        const double hz = j * sampleRate / transformSize;
        const double band = bandWeight (hz, edges, sampleRate);
        const double powers = spectra.trackPower[k] * spectra.referencePower[k];
        const double magnitude = std::abs (spectra.cross[k]);

        if (band <= 0.0 || ! (powers > quietest) || ! (powers > 1e-60) || ! (magnitude > 1e-30))
            continue;

        const double coherence = unbiasedCoherence (magnitude * magnitude / powers, frames);

        if (coherence <= 0.0)
            continue;

        const double information = coherence / (1.0 - coherence);
        const double weight = band * information;
        const double gentle = band * coherence * std::pow (powers / loudest, levelExponent);
        const double omega = 2.0 * pi * j / transformSize;
        const auto phase = spectra.cross[k] / magnitude;
        likelihoodWeighted[k] = phase * weight;
        coherenceWeighted[k] = phase * gentle;

        totals.sum += gentle;
        totals.sumOfSquares += gentle * gentle;
        ++totals.trustedBins;
        spread += gentle * gentle * omega * omega / (2.0 * frames * information);
        curvature += gentle * omega * omega;
    }

    totals.sigmaSamples = curvature > 0.0 ? std::sqrt (spread) / curvature : 0.0;
    return totals;
}

} // namespace zela
