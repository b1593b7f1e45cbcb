#include "PhaseFit.h"

#include "AllPassSection.h"
#include "BandWeighting.h"
#include "FrameOverlap.h"
#include "LagRefinement.h"
#include "ThirdOctaves.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double searchSeconds = 0.01;

    // The frequencies the stage offers, tried on a logarithmic grid (neighbours about 21 % apart)
    // and then refined between the best one's neighbours.
    constexpr double lowestFrequency = 20.0, highestFrequency = 2000.0;
    constexpr int firstOrderSteps = 25;
    constexpr int refinementSteps = 12;

    // The second order is tried on a coarser grid of frequencies (neighbours about 47 % apart),
    // each with these values of Q.
    constexpr int secondOrderSteps = 13;
    constexpr double secondOrderQs[] = { 0.5, 1.0, 2.0, 4.0, 8.0 };
    constexpr double firstOrderQ = 0.707;   // unused by the first order; the parameter's default

    double decibels (double ratio) noexcept
    {
        return ratio > 0.0 ? 10.0 * std::log10 (ratio) : -std::numeric_limits<double>::infinity();
    }

    void fillBandWeights (std::vector<double>& weights, int band, double sampleRate, int transformSize) noexcept
    {
        const auto edges = bandEdgesFor (band, sampleRate);

        for (size_t j = 0; j < weights.size(); ++j)
            weights[j] = bandWeight ((double) j * sampleRate / transformSize, edges, sampleRate);
    }

    bool isAtRangeEnd (const PhaseSetting& setting) noexcept
    {
        return setting.frequency <= lowestFrequency * 1.001 || setting.frequency >= highestFrequency / 1.001;
    }

    /** The track at the reference's level in a band, as the listener compares them: the gain that
        takes it there, and the energy of the two apart (what their sum keeps when uncorrelated). */
    struct EqualLevel
    {
        double gain = 1.0;
        double separate = 0.0;
    };

    EqualLevel atEqualLevel (const AccumulatedSpectra& spectra, const std::vector<double>& weights) noexcept
    {
        double track = 0.0, reference = 0.0;

        for (size_t j = 0; j < weights.size(); ++j)
        {
            track += weights[j] * spectra.trackPower[j];
            reference += weights[j] * spectra.referencePower[j];
        }

        if (! (track > 0.0 && reference > 0.0))
            return { 1.0, track + reference };

        return { std::sqrt (reference / track), 2.0 * reference };
    }
}

void PhaseFit::prepare (double newSampleRate, int newTransformSize)
{
    sampleRate = newSampleRate;
    transformSize = newTransformSize;
    searchHalfWidth = (int) std::lround (sampleRate * searchSeconds);

    int order = 0;
    while ((1 << order) < transformSize)
        ++order;

    transform = std::make_unique<RadixTwoFft> (order);

    const auto bins = (size_t) transformSize / 2;
    weighted.assign (bins, {});
    correlation.assign ((size_t) transformSize, {});
    bandWeights.assign (bins, 0.0);
    fullWeights.assign (bins, 0.0);
    fillBandWeights (fullWeights, (int) AnalysisBand::all, sampleRate, transformSize);
    thirdOfBin.assign (bins, -1);
    const auto thirds = (size_t) numberThirdOctaves (thirdOfBin, bandEdgesFor ((int) AnalysisBand::all, sampleRate), sampleRate, transformSize);
    keptAlone.assign (thirds, 0.0);
    keptStaged.assign (thirds, 0.0);
    carried.assign (thirds, 0.0);
}

AlignResult PhaseFit::fit (const AlignResult& plain, const AccumulatedSpectra& whole, const AccumulatedSpectra& evenFrames,
                           const AccumulatedSpectra& oddFrames, int band) noexcept
{
    if (! plain.found || plain.quality <= 0 || transform == nullptr)
        return plain;

    useBand (band);
    even = &evenFrames;
    odd = &oddFrames;

    // The second order must gain as much again over the first where the first helps, and over
    // delay and polarity alone where it does not (a narrow turn that the first order cannot follow).
    const HalfFits alone { bestFor (evenFrames, bandWeights, {}), bestFor (oddFrames, bandWeights, {}) };
    const auto firstOrder = searchHalves (1);
    const auto secondOrder = searchHalves (2);
    const bool firstHelps = heldOutGainDb (firstOrder, alone) >= leastGainDb;
    const bool secondHelps = heldOutGainDb (secondOrder, firstHelps ? firstOrder : alone) >= leastGainDb;

    if (! firstHelps && ! secondHelps)
        return plain;

    const auto& halves = secondHelps ? secondOrder : firstOrder;
    const auto chosen = search (whole, secondHelps ? 2 : 1);

    Candidate plainCandidate;
    plainCandidate.lag = plain.delaySamples;
    plainCandidate.sign = plain.inverted ? -1.0 : 1.0;

    // A half whose best stage sits at the range's end is not described by the stage either.
    const bool atRangeEnd = isAtRangeEnd (chosen.setting) || isAtRangeEnd (halves.even.setting) || isAtRangeEnd (halves.odd.setting);

    if (chosen.atEdge || atRangeEnd || energyOf (whole, fullWeights, chosen) < energyOf (whole, fullWeights, plainCandidate))
        return plain;

    if (deepensAThirdOctave (evenFrames, chosen, plainCandidate, largestDeeperDipDb)
        || deepensAThirdOctave (oddFrames, chosen, plainCandidate, largestDeeperDipDb))
        return plain;

    auto result = plain;
    result.delaySamples = chosen.lag;
    result.inverted = chosen.sign < 0.0;
    result.phase = chosen.setting;
    return result;
}

bool PhaseFit::losesTheSum (const AlignResult& result, const AccumulatedSpectra& whole, int band) noexcept
{
    return losesTheSumBy (result, whole, band, largestLossAgainstTheBestDb, largestDeeperAgainstTheBestDb);
}

bool PhaseFit::keepsTheSum (const AlignResult& result, const AccumulatedSpectra& whole, int band) noexcept
{
    return ! losesTheSumBy (result, whole, band, largestLossKeepingTheSumDb, largestDeeperKeepingTheSumDb);
}

bool PhaseFit::losesTheSumBy (const AlignResult& result, const AccumulatedSpectra& whole, int band, double lossDb, double deeperDb) noexcept
{
    if (! result.found || result.quality <= 0 || transform == nullptr)
        return false;

    useBand (band);
    Candidate found;
    found.setting = result.phase;
    found.lag = result.delaySamples;
    found.sign = result.inverted ? -1.0 : 1.0;
    const auto best = bestFor (whole, bandWeights, {});

    return decibels (best.energy / energyOf (whole, bandWeights, found)) > lossDb
        || deepensAThirdOctave (whole, found, best, deeperDb);
}

double PhaseFit::bestDelayForTheSum (const AccumulatedSpectra& whole, int band) noexcept
{
    if (transform == nullptr)
        return 0.0;

    useBand (band);
    return bestFor (whole, bandWeights, {}).lag;
}

AlignResult PhaseFit::movedToTheBestForTheSum (const AlignResult& result, const AccumulatedSpectra& whole, int band) noexcept
{
    if (transform == nullptr)
        return {};

    useBand (band);
    const auto best = bestFor (whole, bandWeights, {});

    if (best.atEdge)
        return {};

    auto moved = result;
    moved.delaySamples = best.lag;
    moved.inverted = best.sign < 0.0;
    moved.phase = {};
    return moved;
}

void PhaseFit::useBand (int band) noexcept
{
    fillBandWeights (bandWeights, band, sampleRate, transformSize);
    numberThirdOctaves (thirdOfBin, bandEdgesFor (band, sampleRate), sampleRate, transformSize);
}

PhaseFit::HalfFits PhaseFit::searchHalves (int order) noexcept
{
    return { search (*even, order), search (*odd, order) };
}

// Each half's fit scored on the other half, against the other fit made on the same half.
double PhaseFit::heldOutGainDb (const HalfFits& fitted, const HalfFits& baseline) noexcept
{
    const auto gainOn = [this] (const AccumulatedSpectra& scoreOn, const Candidate& with, const Candidate& without)
    {
        return decibels (energyOf (scoreOn, bandWeights, with) / energyOf (scoreOn, bandWeights, without));
    };

    return std::min (gainOn (*odd, fitted.even, baseline.even), gainOn (*even, fitted.odd, baseline.odd));
}

PhaseFit::Candidate PhaseFit::search (const AccumulatedSpectra& spectra, int order) noexcept
{
    Candidate best;
    best.energy = -std::numeric_limits<double>::infinity();
    const int steps = order == 2 ? secondOrderSteps : firstOrderSteps;
    const double ratio = std::pow (highestFrequency / lowestFrequency, 1.0 / (steps - 1));

    for (int i = 0; i < steps; ++i)
    {
        const double frequency = lowestFrequency * std::pow (ratio, i);

        const int numQs = order == 2 ? (int) std::size (secondOrderQs) : 1;

        for (int k = 0; k < numQs; ++k)
        {
            const double q = order == 2 ? secondOrderQs[k] : firstOrderQ;
            const auto candidate = bestFor (spectra, bandWeights, { true, frequency, order, q });

            if (candidate.energy > best.energy)
                best = candidate;
        }
    }

    return refineFrequency (spectra, best, ratio);
}

// A golden-section search over the logarithm of the frequency between the grid neighbours of the
// best grid point, Q fixed, keeping the best point seen.
PhaseFit::Candidate PhaseFit::refineFrequency (const AccumulatedSpectra& spectra, Candidate best, double ratio) noexcept
{
    const double golden = 0.5 * (std::sqrt (5.0) - 1.0);
    double low = std::log (std::max (lowestFrequency, best.setting.frequency / ratio));
    double high = std::log (std::min (highestFrequency, best.setting.frequency * ratio));

    auto at = [&] (double logFrequency)
    {
        auto setting = best.setting;
        setting.frequency = std::exp (logFrequency);
        const auto candidate = bestFor (spectra, bandWeights, setting);

        if (candidate.energy > best.energy)
            best = candidate;

        return candidate.energy;
    };

    double a = high - golden * (high - low), b = low + golden * (high - low);
    double energyA = at (a), energyB = at (b);

    for (int i = 0; i < refinementSteps; ++i)
    {
        if (energyA > energyB)
        {
            high = b;
            b = a;
            energyB = energyA;
            a = high - golden * (high - low);
            energyA = at (a);
        }
        else
        {
            low = a;
            a = b;
            energyA = energyB;
            b = low + golden * (high - low);
            energyB = at (b);
        }
    }

    return best;
}

PhaseFit::Candidate PhaseFit::bestFor (const AccumulatedSpectra& spectra, const std::vector<double>& weights,
                                       const PhaseSetting& setting) noexcept
{
    weighCross (spectra, weights, setting);

    Candidate candidate;
    candidate.setting = setting;
    candidate.lag = refineLag (weighted, transformSize, coarseLag(), transformSize);

    const double cross = crossAt (candidate.lag);
    const auto level = atEqualLevel (spectra, weights);
    candidate.sign = cross < 0.0 ? -1.0 : 1.0;
    candidate.energy = level.separate + 2.0 * level.gain * std::abs (cross);
    candidate.atEdge = std::abs (candidate.lag) >= searchHalfWidth - 1;
    return candidate;
}

double PhaseFit::energyOf (const AccumulatedSpectra& spectra, const std::vector<double>& weights, const Candidate& candidate) noexcept
{
    weighCross (spectra, weights, candidate.setting);
    const auto level = atEqualLevel (spectra, weights);
    return level.separate + 2.0 * level.gain * candidate.sign * crossAt (candidate.lag);
}

// a_j = w_j conj(H_j) C_j: the cross spectrum seen through the stage, so that Re sum a_j e^{i w_j d}
// is what the sum of track and reference gains from their correlation at delay d.
void PhaseFit::weighCross (const AccumulatedSpectra& spectra, const std::vector<double>& weights, const PhaseSetting& setting) noexcept
{
    const auto section = AllPassSection::design (setting, sampleRate);
    const auto turn = std::polar (1.0, -2.0 * pi / transformSize);
    Complex z1 = 1.0;

    for (size_t j = 0; j < weighted.size(); ++j, z1 *= turn)
    {
        if (weights[j] == 0.0)
        {
            weighted[j] = {};
            continue;
        }

        const auto z2 = z1 * z1;
        const auto response = (section.b0 + section.b1 * z1 + section.b2 * z2) / (1.0 + section.a1 * z1 + section.a2 * z2);
        weighted[j] = weights[j] * std::conj (response) * spectra.cross[j];
    }
}

// What the sum of track and reference, at equal level in the band, keeps in each third octave of
// the band with a candidate.
void PhaseFit::keptPerThird (const AccumulatedSpectra& spectra, const Candidate& candidate, std::vector<double>& kept) noexcept
{
    weighCross (spectra, bandWeights, candidate.setting);
    std::fill (kept.begin(), kept.end(), 0.0);
    const double gain = atEqualLevel (spectra, bandWeights).gain;
    const auto turn = std::polar (1.0, 2.0 * pi * candidate.lag / transformSize);
    const double overlap = hannOverlap (candidate.lag, transformSize).value;
    Complex rotation = turn;

    for (size_t j = 1; j < weighted.size(); ++j, rotation *= turn)
        if (thirdOfBin[j] >= 0)
            kept[(size_t) thirdOfBin[j]] += bandWeights[j] * (gain * gain * spectra.trackPower[j] + spectra.referencePower[j])
                                          + 2.0 * gain * candidate.sign * (weighted[j] * rotation).real() / overlap;
}

bool PhaseFit::deepensAThirdOctave (const AccumulatedSpectra& spectra, const Candidate& staged, const Candidate& alone, double byDb) noexcept
{
    // A third octave carries the sum by what the two signals share there (what a perfect match
    // gains), not by noise or a source heard by one microphone only.
    std::fill (carried.begin(), carried.end(), 0.0);
    double total = 0.0;
    const double frames = std::max (spectra.effectiveFrames(), 1.0);

    for (size_t j = 1; j < bandWeights.size(); ++j)
    {
        const double chance = spectra.trackPower[j] * spectra.referencePower[j] / frames;
        const double shared = bandWeights[j] * std::sqrt (std::max (0.0, std::norm (spectra.cross[j]) - chance));
        total += shared;

        if (thirdOfBin[j] >= 0)
            carried[(size_t) thirdOfBin[j]] += shared;
    }

    keptPerThird (spectra, alone, keptAlone);
    keptPerThird (spectra, staged, keptStaged);

    for (size_t g = 0; g < keptAlone.size(); ++g)
        if (carried[g] >= carryingShare * total && decibels (keptAlone[g] / keptStaged[g]) > byDb)
            return true;

    return false;
}

double PhaseFit::crossAt (double lag) const noexcept
{
    const auto turn = std::polar (1.0, 2.0 * pi * lag / transformSize);
    Complex rotation = 1.0;
    double sum = 0.0;

    for (size_t j = 0; j < weighted.size(); ++j, rotation *= turn)
        sum += (weighted[j] * rotation).real();

    return sum / hannOverlap (lag, transformSize).value;
}

// The whole lag with the strongest correlation within the window, from one inverse transform.
int PhaseFit::coarseLag() noexcept
{
    const auto n = correlation.size();
    std::fill (correlation.begin(), correlation.end(), Complex {});
    correlation[0] = weighted[0].real();

    for (size_t j = 1; j < weighted.size(); ++j)
    {
        correlation[j] = weighted[j];
        correlation[n - j] = std::conj (weighted[j]);
    }

    transform->inverse (correlation.data());

    int best = 0;
    double strongest = -1.0;

    for (int lag = -searchHalfWidth; lag <= searchHalfWidth; ++lag)
    {
        const double value = std::abs (correlation[(size_t) ((lag + (int) n) % (int) n)].real()) / hannOverlap (lag, transformSize).value;

        if (value > strongest)
        {
            strongest = value;
            best = lag;
        }
    }

    return best;
}

} // namespace zela
