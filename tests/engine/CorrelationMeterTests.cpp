#include <gtest/gtest.h>

#include <algorithm>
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

namespace
{
    /** The meter's readings computed the plain way: every mean follows its one-pole recursion
        sample by sample, in double precision. */
    struct SampleBySampleMeter
    {
        double c = 0.0, lf = 0.0, ff = 0.0, ll = 0.0, correctedSum = 0.0, drySum = 0.0;

        void process (const float* corrected, const float* dry, const float* reference, int count)
        {
            const auto finite = [] (float x) { return std::isfinite (x) ? (double) x : 0.0; };
            for (int i = 0; i < count; ++i)
            {
                const double f = finite (corrected[i]), g = finite (dry[i]), l = finite (reference[i]);
                lf += (l * f - lf) * c;
                ff += (f * f - ff) * c;
                ll += (l * l - ll) * c;
                correctedSum += ((l + f) * (l + f) - correctedSum) * c;
                drySum += ((l + g) * (l + g) - drySum) * c;
            }
        }

        bool valid() const            { return ff > 1e-6 && ll > 1e-6; }
        double correlation() const    { return lf / std::sqrt (ll * ff); }
        double sumGainDb() const      { return std::clamp (10.0 * std::log10 ((correctedSum + 1e-20) / (drySum + 1e-20)), -60.0, 60.0); }
    };
}

// The meter smooths a chunk of samples at a time; its readings must stay within 0.001 (correlation)
// and 0.01 dB (sum gain) of the sample-by-sample recursion, for any rate and block size.
TEST (CorrelationMeter, MatchesTheSampleBySampleRecursion)
{
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::normal_distribution<float> gaussian (0.0f, 0.3f);

    for (const double rate : { 8000.0, 44100.0, 48000.0, 96000.0, 384000.0 })
    {
        CorrelationMeter meter;
        meter.prepare (rate);
        SampleBySampleMeter expected { meter.getCoefficient() };

        for (int block = 0; block < 60; ++block)
        {
            const int length = block % 7 == 0 ? 0 : (int) (unit (rng) * 8193.0);
            const float mix = (float) (unit (rng) * 2.0 - 1.0);   // how much of the reference the track holds
            std::vector<float> corrected ((size_t) length), dry ((size_t) length), reference ((size_t) length);
            for (int i = 0; i < length; ++i)
            {
                reference[(size_t) i] = gaussian (rng);
                corrected[(size_t) i] = mix * reference[(size_t) i] + gaussian (rng) * 0.5f;
                dry[(size_t) i] = gaussian (rng);
            }
            if (length > 0 && block % 5 == 0)
                corrected[0] = std::numeric_limits<float>::quiet_NaN();

            meter.process (corrected.data(), dry.data(), reference.data(), length);
            expected.process (corrected.data(), dry.data(), reference.data(), length);

            ASSERT_EQ (meter.hasReading(), expected.valid());
            if (expected.valid())
            {
                ASSERT_NEAR (meter.getCorrelation(), expected.correlation(), 1e-3) << "rate " << rate << ", block " << block;
                ASSERT_NEAR (meter.getSumGainDb(), expected.sumGainDb(), 0.01) << "rate " << rate << ", block " << block;
            }
        }
    }
}
