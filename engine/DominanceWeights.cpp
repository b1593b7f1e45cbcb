/*
 * Turns the spectra of successive frames into one weight per bin. prepare() must come first: it
 * sorts the bins into half-octave bands and sizes the buffers. weigh() then measures each frame
 * against running levels carried over from earlier calls, so frames have to arrive in order, each
 * weighed once.
 */
#include "DominanceWeights.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double runningShare = 0.1;   // each weighed frame's share of a running level
    constexpr double largestWeight = 100.0;
    constexpr double lowestBandHz = 500.0;
    constexpr double bandsPerOctave = 2.0;
    constexpr double bandRatioExponent = 4.0;

    /** A value against its running level before this frame (1 for the first frame); updates the level. */
    double riseAbove (double value, double& running) noexcept
    {
        // A level of zero means not started, which reset() relies on. With a level of 2 and a
        // value of 4 the rise is 2 and the level moves to 2.2.
        const double before = running > 0.0 ? running : value;
        running = before + runningShare * (value - before);
        return value / before;
    }
}

void DominanceWeights::prepare (double sampleRate, int transformSize)
{
    const auto bins = (size_t) transformSize / 2 + 1;
    bandOfBin.assign (bins, -1);
    int bands = 0;

    for (size_t k = 0; k < bins; ++k)
    {
        const double hz = (double) k * sampleRate / transformSize;

        if (hz >= lowestBandHz)
        {
            // hz is at least 500 here, so the cast rounds down: 500 Hz gives band 0, 750 Hz band
            // 1, 1000 Hz band 2.
            bandOfBin[k] = (int) (bandsPerOctave * std::log2 (hz / lowestBandHz));
            bands = bandOfBin[k] + 1;
        }
    }

    for (auto* v : { &bandTrack, &bandReference, &runningBandRatio, &bandWeight })
        v->assign ((size_t) bands, 0.0);

    weights.assign (bins, 0.0);
    reset();
}

void DominanceWeights::reset() noexcept
{
    runningTrackEnergy = 0.0;
    runningLevelRatio = 0.0;
    std::fill (runningBandRatio.begin(), runningBandRatio.end(), 0.0);
}

double DominanceWeights::weigh (const std::vector<Complex>& track, const std::vector<Complex>& reference,
                                double trackEnergy, double referenceEnergy) noexcept
{
    const double rise = riseAbove (trackEnergy, runningTrackEnergy);
    const double trackSquared = rise * rise;
    // An energy rise of 2 and a ratio rise of 1.5 give 4 * 1.5 = 6.
    const double frameWeight = std::min (trackSquared * riseAbove (trackEnergy / referenceEnergy, runningLevelRatio), largestWeight);

    std::fill (bandTrack.begin(), bandTrack.end(), 0.0);
    std::fill (bandReference.begin(), bandReference.end(), 0.0);

    for (size_t k = 0; k < weights.size(); ++k)
    {
        if (bandOfBin[k] >= 0)
        {
            bandTrack[(size_t) bandOfBin[k]] += std::norm (track[k]);
            bandReference[(size_t) bandOfBin[k]] += std::norm (reference[k]);
        }
    }

    for (size_t b = 0; b < bandWeight.size(); ++b)
    {
        // A band that either signal leaves silent tells nothing about who dominates it.
        const bool heard = bandTrack[b] > 0.0 && bandReference[b] > 0.0;
        // A silent band keeps its running ratio untouched and counts by the track's squared rise
        // alone.
        const double ratioRise = heard ? riseAbove (bandTrack[b] / bandReference[b], runningBandRatio[b]) : 1.0;
        bandWeight[b] = std::min (trackSquared * std::pow (ratioRise, bandRatioExponent), largestWeight);
    }

    for (size_t k = 0; k < weights.size(); ++k)
        weights[k] = bandOfBin[k] >= 0 ? bandWeight[(size_t) bandOfBin[k]] : frameWeight;

    return frameWeight;
}

} // namespace zela
