/*
 * Generates repeatable noise and finds it again in a recording by trying every lag in turn and
 * keeping the one with the largest absolute correlation. The cost grows with the source length
 * times the number of lags.
 */
#include "Lag.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace zela::hosts
{
    namespace
    {
        /** The sums of source × recording and source² over the samples that overlap at this lag. */
        std::pair<double, double> correlationAt (const std::vector<float>& recording, const std::vector<float>& source, int lag)
        {
            const auto shift = static_cast<std::size_t> (lag);
            // The comparison avoids an unsigned wrap when the lag exceeds the recording; the
            // overlap is then empty and both sums stay 0.
            const auto length = std::min (source.size(), recording.size() > shift ? recording.size() - shift : 0);
            double product = 0, energy = 0;
            for (std::size_t i = 0; i < length; ++i)
            {
                product += static_cast<double> (source[i]) * recording[i + shift];
                energy += static_cast<double> (source[i]) * source[i];
            }
            return { product, energy };
        }
    }

    std::vector<float> whiteNoise (unsigned seed, std::size_t length)
    {
        std::mt19937 generator (seed);
        std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
        std::vector<float> samples (length);
        for (auto& sample : samples)
            sample = distribution (generator);
        return samples;
    }

    Match findSource (const std::vector<float>& recording, const std::vector<float>& source, int maxLag)
    {
        Match best;
        // Starting below zero lets lag 0 win even on silence, and the strict comparison keeps the
        // smallest lag on a tie.
        double bestMagnitude = -1;
        for (int lag = 0; lag <= maxLag; ++lag)
        {
            const auto [product, energy] = correlationAt (recording, source, lag);
            if (std::abs (product) > bestMagnitude)
            {
                bestMagnitude = std::abs (product);
                // A recording of -0.5 × source gives product = -0.5 × energy, hence a gain of
                // -0.5; a silent source gives 0.
                best = { lag, energy > 0 ? product / energy : 0 };
            }
        }
        return best;
    }
}
