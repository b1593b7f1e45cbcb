#include "AlignResult.h"
#include "BandWeighting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using zela::AnalysisBand;

struct WeightCase
{
    AnalysisBand band;
    double frequency;
    double expected;
};

class BandWeightAt48k : public ::testing::TestWithParam<WeightCase> {};

TEST_P (BandWeightAt48k, FollowsTheTapers)
{
    const auto c = GetParam();
    const auto edges = zela::bandEdgesFor ((int) c.band, 48000.0);
    EXPECT_NEAR (zela::bandWeight (c.frequency, edges, 48000.0), c.expected, 1e-9) << c.frequency << " Hz";
}

INSTANTIATE_TEST_SUITE_P (
    Bands, BandWeightAt48k,
    ::testing::Values (
        WeightCase { AnalysisBand::lows, 0.0, 0.0 },
        WeightCase { AnalysisBand::lows, 21.0, 0.0 },          // below 30 / sqrt 2
        WeightCase { AnalysisBand::lows, 30.0 * std::pow (2.0, -0.25), 0.5 },   // a quarter octave below 30 Hz: half way up
        WeightCase { AnalysisBand::lows, 30.0, 1.0 },
        WeightCase { AnalysisBand::lows, 250.0, 1.0 },
        WeightCase { AnalysisBand::lows, 125.0 * (1.0 + std::sqrt (2.0)), 0.5 },  // half way from 250 to 250 sqrt 2
        WeightCase { AnalysisBand::lows, 353.6, 0.0 },         // above 250 sqrt 2
        WeightCase { AnalysisBand::midsHighs, 200.0, 0.5 - 0.5 * std::cos (3.14159265358979323846 * (2.0 * std::log2 (0.8) + 1.0)) },
        WeightCase { AnalysisBand::midsHighs, 1000.0, 1.0 },
        WeightCase { AnalysisBand::all, 21600.0, 1.0 },
        WeightCase { AnalysisBand::all, 22800.0, 0.5 },        // the fall ends at Nyquist, not at 21600 sqrt 2
        WeightCase { AnalysisBand::all, 24000.0, 0.0 }));

TEST (BandEdges, UnknownBandNumbersMeanAll)
{
    for (const int band : { -1, 0, 3, 42 })
    {
        const auto edges = zela::bandEdgesFor (band, 96000.0);
        EXPECT_EQ (edges.low, 30.0);
        EXPECT_EQ (edges.high, 43200.0);
    }
}

} // namespace
