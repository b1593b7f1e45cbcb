#include "CoherenceWeighting.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double largestCoherence = 0.99;
    constexpr double chanceMultiple = 2.0;   // coherence under this many times its chance level is no information

    // A bin that holds little more than what the Hann window leaks in from louder bins nearby
    // carries their phase, not its own, whatever the delay: it gets no vote. Its power must stand
    // this far above the leakage from the bins 2 .. leakageReach away. The next bin shares its main
    // lobe, which a smooth spectrum does with every neighbour: only a bin more than 10 dB under a
    // neighbour is taken for that neighbour's spill (the first bin beyond a brick-wall cut).
    // Leakage from further away stays below about -100 dB, hence the fixed floor under the band's
    // loudest bin.
    constexpr double leakageMargin = 10.0;   // 10 dB
    constexpr double mainLobeShare = 0.1;
    constexpr int leakageReach = 32;
    constexpr double powerFloor = 1e-10;

    // Neighbouring frames overlap by half: the product of their Hann windows sums to a sixth of a
    // window's squares, so their spectra are not quite independent, and the variance of what they
    // accumulate is 1 + 2 (1/6)^2 times what as many independent frames would give (Welch): they
    // count as that many times fewer independent frames.
    constexpr double overlapVarianceShare = 1.0 + 2.0 / 36.0;

    /** The Hann window's side-lobe power d bins away, averaged over a bin: 0.5 / (pi d (d^2 - 1))^2. */
    std::array<double, leakageReach + 1> hannLeakage() noexcept
    {
        std::array<double, leakageReach + 1> leakage {};   // 0 for the bin itself and the main lobe

        for (int d = 2; d <= leakageReach; ++d)
            leakage[(size_t) d] = 0.5 / std::pow (pi * d * (d * d - 1.0), 2.0);

        return leakage;
    }

    /** True when bin k of an auto spectrum stands clear of what its neighbours leak into it. */
    bool standsAboveLeakage (const std::vector<double>& power, int k, const std::array<double, leakageReach + 1>& leakage) noexcept
    {
        const int first = std::max (k - leakageReach, 0), last = std::min (k + leakageReach, (int) power.size() - 1);
        double leaked = 0.0;

        for (int i = first; i <= last; ++i)
            leaked += leakage[(size_t) std::abs (i - k)] * power[(size_t) i];

        const double neighbour = std::max (power[(size_t) std::max (k - 1, 0)], power[(size_t) std::min (k + 1, (int) power.size() - 1)]);
        return power[(size_t) k] > leakageMargin * leaked && power[(size_t) k] > mainLobeShare * neighbour;
    }

    // The coherence weights lean a little toward louder bins (the eighth root of the geometric mean
    // of the two signals' powers): the phase of bins near the edge of a source's spectrum is pulled
    // by what its louder part leaks in. Leaning more (the fourth root) left only a kick's lowest
    // bins in charge, whose correlation swings from lobe to lobe across the search window.
    constexpr double levelExponent = 0.0625;

    double loudestInBand (const AccumulatedSpectra& spectra, BandEdges edges, double sampleRate, int transformSize) noexcept
    {
        double loudest = 0.0;

        for (int j = 1; j < transformSize / 2; ++j)
            if (bandWeight (j * sampleRate / transformSize, edges, sampleRate) > 0.0)
                loudest = std::max (loudest, spectra.trackPower[(size_t) j] * spectra.referencePower[(size_t) j]);

        return loudest;
    }

    /** The least product of the two powers a bin must hold to count: each 100 dB under the loudest. */
    double quietestOf (double loudest) noexcept { return loudest * powerFloor * powerFloor; }

    /** Whether a bin of the band holds anything: its two powers above that floor (and not NaN). */
    bool holdsAnything (double band, double powers, double quietest) noexcept
    {
        return band > 0.0 && powers > quietest && powers > 1e-60;
    }

    double chanceOf (double frames) noexcept { return 1.0 / std::max (frames, 1.0001); }

    /** Coherence with the bias of `frames` independent frames removed; 0 when it is within chance. */
    double unbiasedCoherence (double coherence, double frames) noexcept
    {
        const double chance = chanceOf (frames);

        if (! (coherence > chanceMultiple * chance))
            return 0.0;

        return std::min ((coherence - chance) / (1.0 - chance), largestCoherence);
    }

    /** Independent frames: half-overlapping ones count as fewer (see overlapVarianceShare). */
    double independentFrames (const AccumulatedSpectra& spectra) noexcept
    {
        return spectra.effectiveFrames() / overlapVarianceShare;
    }
}

void WeightedSpectra::prepare (int transformSize)
{
    for (auto* v : { &coherence, &likelihood, &flat })
        v->assign ((size_t) transformSize / 2, {});
}

void WeightedSpectra::clear() noexcept
{
    for (auto* v : { &coherence, &likelihood, &flat })
        std::fill (v->begin(), v->end(), std::complex<double> {});
}

CoherenceWeights weighCrossSpectrum (const AccumulatedSpectra& spectra, BandEdges edges, double sampleRate,
                                     int transformSize, WeightedSpectra& weighted) noexcept
{
    weighted.clear();
    const double frames = independentFrames (spectra);
    const double loudest = loudestInBand (spectra, edges, sampleRate, transformSize);
    const double quietest = quietestOf (loudest);
    const auto leakage = hannLeakage();
    CoherenceWeights totals;
    double spread = 0.0, curvature = 0.0, phaseNoise = 0.0, shared = 0.0, sharedSquaredHz = 0.0;

    for (int j = 1; j < transformSize / 2; ++j)
    {
        const auto k = (size_t) j;
        const double hz = j * sampleRate / transformSize;
        const double band = bandWeight (hz, edges, sampleRate);
        const double powers = spectra.trackPower[k] * spectra.referencePower[k];
        const double magnitude = std::abs (spectra.cross[k]);

        if (! holdsAnything (band, powers, quietest) || ! (magnitude > 1e-30))
            continue;

        const double sharedHere = band * std::sqrt (std::max (0.0, magnitude * magnitude - powers / frames));
        shared += sharedHere;
        sharedSquaredHz += sharedHere * hz * hz;

        const double coherence = unbiasedCoherence (magnitude * magnitude / powers, frames);

        // The leakage test costs the most: only bins with some coherence take it.
        if (coherence <= 0.0 || ! standsAboveLeakage (spectra.trackPower, j, leakage) || ! standsAboveLeakage (spectra.referencePower, j, leakage))
            continue;

        const double information = coherence / (1.0 - coherence);
        const double gentle = band * coherence * std::pow (powers / loudest, levelExponent);
        const double omega = 2.0 * pi * j / transformSize;
        const auto phase = spectra.cross[k] / magnitude;
        weighted.likelihood[k] = phase * band * information;
        weighted.coherence[k] = phase * gentle;
        weighted.flat[k] = phase * band;

        totals.sum += gentle;
        totals.sumOfSquares += gentle * gentle;
        ++totals.trustedBins;
        spread += gentle * gentle * omega * omega / (2.0 * frames * information);
        curvature += gentle * omega * omega;
        phaseNoise += gentle / (2.0 * frames * information);   // the phase's variance
    }

    totals.sigmaSamples = curvature > 0.0 ? std::sqrt (spread) / curvature : 0.0;
    totals.lagNoiseSamples = curvature > 0.0 ? std::sqrt (phaseNoise / curvature) : 0.0;
    totals.rmsFrequencyHz = shared > 0.0 ? std::sqrt (sharedSquaredHz / shared) : 0.0;
    return totals;
}

double meanCoherence (const AccumulatedSpectra& spectra, BandEdges edges, double sampleRate, int transformSize) noexcept
{
    const double chance = chanceOf (independentFrames (spectra));
    const double quietest = quietestOf (loudestInBand (spectra, edges, sampleRate, transformSize));
    double coherent = 0.0, total = 0.0;

    for (int j = 1; j < transformSize / 2; ++j)
    {
        const auto k = (size_t) j;
        const double powers = spectra.trackPower[k] * spectra.referencePower[k];
        const double weight = bandWeight (j * sampleRate / transformSize, edges, sampleRate);

        if (! holdsAnything (weight, powers, quietest))
            continue;

        coherent += weight * (std::norm (spectra.cross[k]) / powers - chance) / (1.0 - chance);
        total += weight;
    }

    return total > 0.0 ? coherent / total : 0.0;
}

} // namespace zela
