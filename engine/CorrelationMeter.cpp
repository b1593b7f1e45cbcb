#include "CorrelationMeter.h"
#include "SampleBlocks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double silenceFloor = 1e-6;
    constexpr int lanes = 8;

    /** Running sums of the five weighted products l.f, f.f, l.l, (l + f)^2 and (l + g)^2, one
        per lane, which the compiler keeps in vector registers. */
    struct LaneSums
    {
        float lf[lanes] {}, ff[lanes] {}, ll[lanes] {}, correctedSum[lanes] {}, drySum[lanes] {};
    };

    /** Adds count samples (a multiple of lanes) to the lane sums. */
    void addSamples (LaneSums& s, const float* __restrict corrected, const float* __restrict dry,
                     const float* __restrict reference, const float* __restrict weights, int count) noexcept
    {
        for (int i = 0; i < count; i += lanes)
            #pragma GCC unroll 8
            for (int lane = 0; lane < lanes; ++lane)
            {
                const float f = blocks::finiteOrZero (corrected[i + lane]);
                const float g = blocks::finiteOrZero (dry[i + lane]);
                const float l = blocks::finiteOrZero (reference[i + lane]);
                const float w = weights[i + lane];
                s.lf[lane] += w * (l * f);
                s.ff[lane] += w * (f * f);
                s.ll[lane] += w * (l * l);
                s.correctedSum[lane] += w * ((l + f) * (l + f));
                s.drySum[lane] += w * ((l + g) * (l + g));
            }
    }

    /** The five products of one chunk, each summed with the weights (weights[i] for sample i). */
    std::array<double, 5> weightedSums (const float* corrected, const float* dry, const float* reference,
                                        const float* weights, int count) noexcept
    {
        LaneSums s;
        const int i = count - count % lanes;
        addSamples (s, corrected, dry, reference, weights, i);

        if (i < count)   // the last few samples, padded with silence of weight 0
        {
            float f[lanes] {}, g[lanes] {}, l[lanes] {}, w[lanes] {};
            std::copy (corrected + i, corrected + count, f);
            std::copy (dry + i, dry + count, g);
            std::copy (reference + i, reference + count, l);
            std::copy (weights + i, weights + count, w);
            addSamples (s, f, g, l, w, lanes);
        }

        std::array<double, 5> result {};
        for (int lane = 0; lane < lanes; ++lane)
        {
            result[0] += (double) s.lf[lane];
            result[1] += (double) s.ff[lane];
            result[2] += (double) s.ll[lane];
            result[3] += (double) s.correctedSum[lane];
            result[4] += (double) s.drySum[lane];
        }
        return result;
    }
}

void CorrelationMeter::prepare (double sampleRate) noexcept
{
    coefficient = 1.0 - std::exp (-1.0 / (sampleRate * 0.3));

    // chunkDecay[n] = (1 - c)^n; chunkWeights[i] = (1 - c)^(chunkLength - 1 - i), so the last n
    // weights are those of a chunk of n samples, the newest weighted 1.
    for (size_t n = 0; n < chunkDecay.size(); ++n)
        chunkDecay[n] = std::pow (1.0 - coefficient, (double) n);
    for (int i = 0; i < chunkLength; ++i)
        chunkWeights[(size_t) i] = (float) chunkDecay[(size_t) (chunkLength - 1 - i)];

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
    // Each mean follows m <- m + (x - m) c per sample. Over a chunk of n samples that is
    // m <- (1 - c)^n m + c sum (1 - c)^(n - 1 - i) x[i], which is summed a chunk at a time.
    std::array<double*, 5> means { &meanReferenceCorrected, &meanCorrectedSquared, &meanReferenceSquared,
                                   &meanCorrectedSumSquared, &meanDrySumSquared };

    for (int start = 0; start < count; start += chunkLength)
    {
        const int n = std::min (chunkLength, count - start);
        const auto sums = weightedSums (corrected + start, dry + start, reference + start,
                                        chunkWeights.data() + (chunkLength - n), n);
        for (size_t q = 0; q < means.size(); ++q)
            *means[q] = chunkDecay[(size_t) n] * *means[q] + coefficient * sums[q];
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
