#include "CorrelationMeter.h"
#include "SampleBlocks.h"
#include "VectorFrames.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double silenceFloor = 1e-6;

    /** Running sums of the five weighted products l.f, f.f, l.l, (l + f)^2 and (l + g)^2, of
        single samples (float) or of eight frames side by side (blocks::Frames). */
    template <typename Samples>
    struct ProductSums
    {
        Samples lf {}, ff {}, ll {}, correctedSum {}, drySum {};

        void add (const Samples& f, const Samples& g, const Samples& l, const Samples& w) noexcept
        {
            lf += w * (l * f);
            ff += w * (f * f);
            ll += w * (l * l);
            correctedSum += w * ((l + f) * (l + f));
            drySum += w * ((l + g) * (l + g));
        }
    };

    /** The five products of one chunk, each summed with the weights (weights[i] for sample i).
        With sanitise false, NaN and infinite samples are taken as they are. */
    template <bool sanitise>
    ZELA_WIDER_CLONES
    std::array<double, 5> weightedSums (const float* corrected, const float* dry, const float* reference,
                                        const float* weights, int count) noexcept
    {
        const auto finite = [] (float x) { return sanitise ? blocks::finiteOrZero (x) : x; };
        std::array<double, 5> result {};
        int i = 0;

       #if ZELA_VECTOR_FRAMES
        using blocks::Frames;
        ProductSums<Frames> frames;
        for (; i + blocks::framesPerVector <= count; i += blocks::framesPerVector)
        {
            Frames f, g, l, w;
            blocks::load (f, corrected + i);
            blocks::load (g, dry + i);
            blocks::load (l, reference + i);
            blocks::load (w, weights + i);
            if constexpr (sanitise)
            {
                blocks::zeroNonFinite (f);
                blocks::zeroNonFinite (g);
                blocks::zeroNonFinite (l);
            }
            frames.add (f, g, l, w);
        }

        for (int lane = 0; lane < blocks::framesPerVector; ++lane)
        {
            result[0] += (double) frames.lf[lane];
            result[1] += (double) frames.ff[lane];
            result[2] += (double) frames.ll[lane];
            result[3] += (double) frames.correctedSum[lane];
            result[4] += (double) frames.drySum[lane];
        }
       #endif

        ProductSums<float> rest;
        for (; i < count; ++i)
            rest.add (finite (corrected[i]), finite (dry[i]), finite (reference[i]), weights[i]);

        const float restSums[] { rest.lf, rest.ff, rest.ll, rest.correctedSum, rest.drySum };
        for (size_t q = 0; q < result.size(); ++q)
            result[q] += (double) restSums[q];
        return result;
    }

    /** weightedSums of the samples with NaN and infinities counted as 0. The common case, finite
        samples, runs without masking; a non-finite sum sends the chunk through the masking pass. */
    std::array<double, 5> finiteWeightedSums (const float* corrected, const float* dry, const float* reference,
                                              const float* weights, int count) noexcept
    {
        const auto sums = weightedSums<false> (corrected, dry, reference, weights, count);

        for (double sum : sums)
            if (! std::isfinite (sum))
                return weightedSums<true> (corrected, dry, reference, weights, count);

        return sums;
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
        const auto sums = finiteWeightedSums (corrected + start, dry + start, reference + start,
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
