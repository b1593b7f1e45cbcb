/*
 * Picks the edges of an analysis band and gives each frequency a weight from 0 to 1, with smooth
 * skirts outside the edges.
 */
#include "BandWeighting.h"

#include "AlignResult.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    double raisedCosineRise (double frequency, double low) noexcept
    {
        // x runs from 0 at low / sqrt 2 to 1 at low; for low = 250, about 210 Hz gives x = 0.5 and
        // weight 0.5.
        const double x = 2.0 * std::log2 (frequency / low) + 1.0;
        return x > 0.0 ? 0.5 - 0.5 * std::cos (pi * x) : 0.0;
    }

    double raisedCosineFall (double frequency, double high, double sampleRate) noexcept
    {
        const double top = std::min (high * std::sqrt (2.0), sampleRate / 2.0);
        // Called only above high, so where top does not exceed high this test returns 0 before the
        // division.
        return frequency < top ? 0.5 + 0.5 * std::cos (pi * (frequency - high) / (top - high)) : 0.0;
    }
}

BandEdges bandEdgesFor (int band, double sampleRate) noexcept
{
    if (band == (int) AnalysisBand::lows)
        return { 30.0, 250.0 };

    if (band == (int) AnalysisBand::midsHighs)
        return { 250.0, 0.45 * sampleRate };

    return { 30.0, 0.45 * sampleRate };
}

double bandWeight (double frequency, BandEdges edges, double sampleRate) noexcept
{
    if (frequency <= 0.0)
        return 0.0;

    if (frequency < edges.low)
        return raisedCosineRise (frequency, edges.low);

    if (frequency <= edges.high)
        return 1.0;

    return raisedCosineFall (frequency, edges.high, sampleRate);
}

} // namespace zela
