#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "CorrelationMeter.h"

using zela::CorrelationMeter;

namespace
{
    std::vector<float> noise (int length, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::normal_distribution<float> d (0.0f, 0.3f);
        std::vector<float> x ((size_t) length);
        for (auto& s : x) s = d (rng);
        return x;
    }

    std::vector<float> scaled (std::vector<float> x, float gain)
    {
        for (auto& s : x) s *= gain;
        return x;
    }

    /** Feeds one second at 48 kHz in blocks of 480. */
    void feed (CorrelationMeter& meter, const std::vector<float>& corrected, const std::vector<float>& dry, const std::vector<float>& reference)
    {
        for (size_t i = 0; i < corrected.size(); i += 480)
            meter.process (corrected.data() + i, dry.data() + i, reference.data() + i, 480);
    }
}

struct MeterCase { const char* name; float correctedGain; float dryGain; float expectedCorrelation; float expectedSumGain; };

class CorrelationMeterReadings : public ::testing::TestWithParam<MeterCase> {};

TEST_P (CorrelationMeterReadings, SettleToTheExpectedValues)
{
    const auto c = GetParam();
    const auto reference = noise (48000, 1);
    CorrelationMeter meter;
    meter.prepare (48000.0);
    feed (meter, scaled (reference, c.correctedGain), scaled (reference, c.dryGain), reference);

    ASSERT_TRUE (meter.hasReading());
    EXPECT_NEAR (meter.getCorrelation(), c.expectedCorrelation, 1e-4);
    EXPECT_NEAR (meter.getSumGainDb(), c.expectedSumGain, 1e-3);
}

INSTANTIATE_TEST_SUITE_P (Cases, CorrelationMeterReadings, ::testing::Values (
    MeterCase { "identical", 1.0f, 1.0f, 1.0f, 0.0f },             // "original" on: corrected equals dry
    MeterCase { "inverted", -1.0f, -1.0f, -1.0f, 0.0f },
    MeterCase { "correctionFixesPolarity", 1.0f, -1.0f, 1.0f, 60.0f },  // clamped
    MeterCase { "correctionBreaksPolarity", -1.0f, 1.0f, -1.0f, -60.0f },
    MeterCase { "halfLevelInPhase", 0.5f, 0.0f, 1.0f, 3.5218f }),  // 10 log10 (2.25)
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (CorrelationMeter, SilentSidechainGivesNoReading)
{
    CorrelationMeter meter;
    meter.prepare (48000.0);
    const auto track = noise (48000, 2);
    feed (meter, track, track, std::vector<float> (48000, 0.0f));

    EXPECT_FALSE (meter.hasReading());
    EXPECT_EQ (meter.getCorrelation(), 0.0f);
    EXPECT_EQ (meter.getSumGainDb(), 0.0f);
}

TEST (CorrelationMeter, ReferenceStepReachesOneMinusOneOverEIn300Milliseconds)
{
    CorrelationMeter meter;
    meter.prepare (48000.0);
    EXPECT_DOUBLE_EQ (meter.getCoefficient(), 1.0 - std::exp (-1.0 / 14400.0));

    // The track has been steady at 1 for long; the reference steps from 0 to 1. Then
    // correlation = mean(l f) / sqrt (mean(l^2) mean(f^2)) = m / sqrt (m) = sqrt (m).
    const std::vector<float> ones (240000, 1.0f), zeros (240000, 0.0f);
    meter.process (ones.data(), ones.data(), zeros.data(), 240000);
    meter.process (ones.data(), ones.data(), ones.data(), 14400);

    EXPECT_NEAR (meter.getCorrelation(), std::sqrt (1.0 - std::exp (-1.0)), 1e-4);
}

TEST (CorrelationMeter, NonFiniteSamplesCountAsZero)
{
    const auto reference = noise (48000, 3);
    auto corrupted = reference;
    corrupted[100] = std::numeric_limits<float>::quiet_NaN();
    corrupted[200] = std::numeric_limits<float>::infinity();

    CorrelationMeter meter;
    meter.prepare (48000.0);
    feed (meter, corrupted, corrupted, reference);

    EXPECT_TRUE (meter.hasReading());
    EXPECT_TRUE (std::isfinite (meter.getCorrelation()));
    EXPECT_NEAR (meter.getCorrelation(), 1.0, 1e-3);
}

TEST (CorrelationMeter, ClearDropsTheReading)
{
    const auto reference = noise (48000, 4);
    CorrelationMeter meter;
    meter.prepare (48000.0);
    feed (meter, reference, reference, reference);
    meter.clear();
    EXPECT_FALSE (meter.hasReading());
    EXPECT_EQ (meter.getCorrelation(), 0.0f);
}
