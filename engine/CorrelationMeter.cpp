#include "CorrelationMeter.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double silenceFloor = 1e-6;

    double finiteOrZero (float x) noexcept { return std::isfinite (x) ? (double) x : 0.0; }
}

void CorrelationMeter::prepare (double sampleRate) noexcept
{
    coefficient = 1.0 - std::exp (-1.0 / (sampleRate * 0.3));
    clear();
}

void CorrelationMeter::clear() noexcept
{
    meanReferenceCorrected = meanCorrectedSquared = meanReferenceSquared = 0.0;
    meanCorrectedSumSquared = meanDrySumSquared = 0.0;
    publish (false, 0.0, 0.0);
}

void CorrelationMeter::publish (bool valid, double newCorrelation, double newSumGain) noexcept
{
    correlation.store ((float) newCorrelation, std::memory_order_relaxed);
    sumGainDb.store ((float) newSumGain, std::memory_order_relaxed);
    readingValid.store (valid, std::memory_order_relaxed);
}

void CorrelationMeter::process (const float* corrected, const float* dry, const float* reference, int count) noexcept
{
    const double c = coefficient;

    for (int i = 0; i < count; ++i)
    {
        const double f = finiteOrZero (corrected[i]);
        const double g = finiteOrZero (dry[i]);
        const double l = finiteOrZero (reference[i]);

        meanReferenceCorrected  += (l * f - meanReferenceCorrected) * c;
        meanCorrectedSquared    += (f * f - meanCorrectedSquared) * c;
        meanReferenceSquared    += (l * l - meanReferenceSquared) * c;
        meanCorrectedSumSquared += ((l + f) * (l + f) - meanCorrectedSumSquared) * c;
        meanDrySumSquared       += ((l + g) * (l + g) - meanDrySumSquared) * c;
    }

    if (meanCorrectedSquared > silenceFloor && meanReferenceSquared > silenceFloor)
    {
        const double r = std::clamp (meanReferenceCorrected / std::sqrt (meanReferenceSquared * meanCorrectedSquared), -1.0, 1.0);
        const double gain = 10.0 * std::log10 ((meanCorrectedSumSquared + 1e-20) / (meanDrySumSquared + 1e-20));
        publish (true, r, std::clamp (gain, -60.0, 60.0));
    }
    else
    {
        publish (false, 0.0, 0.0);
    }
}

} // namespace zela
