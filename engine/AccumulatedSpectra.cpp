#include "AccumulatedSpectra.h"

#include <algorithm>
#include <cmath>

namespace zela
{

void AccumulatedSpectra::prepare (int transformSize)
{
    const auto bins = (size_t) transformSize / 2 + 1;
    cross.assign (bins, {});
    trackPower.assign (bins, 0.0);
    referencePower.assign (bins, 0.0);
    frameWeightSum = frameWeightSquaredSum = 0.0;
}

void AccumulatedSpectra::clear() noexcept
{
    std::fill (cross.begin(), cross.end(), std::complex<double> {});
    std::fill (trackPower.begin(), trackPower.end(), 0.0);
    std::fill (referencePower.begin(), referencePower.end(), 0.0);
    frameWeightSum = frameWeightSquaredSum = 0.0;
}

template <typename WeightOfBin>
void AccumulatedSpectra::addWeighted (const std::vector<std::complex<double>>& track, const std::vector<std::complex<double>>& reference,
                                      WeightOfBin weightOf, double frameWeight, double trackEnergy, double referenceEnergy) noexcept
{
    for (size_t k = 0; k < cross.size(); ++k)
    {
        const auto t = track[k], r = reference[k];
        const double weight = weightOf (k);
        cross[k] += weight * std::complex<double> { t.real() * r.real() + t.imag() * r.imag(), t.real() * r.imag() - t.imag() * r.real() };
        trackPower[k] += weight * std::norm (t);
        referencePower[k] += weight * std::norm (r);
    }

    const double share = frameWeight * std::sqrt (trackEnergy * referenceEnergy);
    frameWeightSum += share;
    frameWeightSquaredSum += share * share;
}

void AccumulatedSpectra::add (const std::vector<std::complex<double>>& track, const std::vector<std::complex<double>>& reference,
                              double weight, double trackEnergy, double referenceEnergy) noexcept
{
    addWeighted (track, reference, [weight] (size_t) { return weight; }, weight, trackEnergy, referenceEnergy);
}

void AccumulatedSpectra::add (const std::vector<std::complex<double>>& track, const std::vector<std::complex<double>>& reference,
                              const std::vector<double>& binWeights, double frameWeight, double trackEnergy, double referenceEnergy) noexcept
{
    addWeighted (track, reference, [&binWeights] (size_t k) { return binWeights[k]; }, frameWeight, trackEnergy, referenceEnergy);
}

double AccumulatedSpectra::effectiveFrames() const noexcept
{
    return frameWeightSquaredSum > 0.0 ? frameWeightSum * frameWeightSum / frameWeightSquaredSum : 0.0;
}

} // namespace zela
