#include "LinkedMeter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using zela::LinkedMeter;
using zela::MeterTimeline;
using zela::TimelineRing;

constexpr double rate = 48000.0;

/** Three signals of one passage, indexed by timeline position: a reference, a corrected track
    that follows it in part, and a dry track that follows it less. */
struct Passage
{
    explicit Passage (int length)
    {
        std::mt19937 rng (3);
        std::normal_distribution<float> noise (0.0f, 0.3f);
        for (int i = 0; i < length; ++i)
        {
            const float r = noise (rng);
            reference.push_back (r);
            corrected.push_back (0.8f * r + 0.5f * noise (rng));
            dry.push_back (-0.3f * r + noise (rng));
        }
    }

    std::vector<float> reference, corrected, dry;
};

struct LinkedReadings : ::testing::Test
{
    LinkedReadings()
    {
        meter.prepare (rate);
        meter.follow (track, reference);
    }

    /** The reference plays samples first .. first + count of the passage at their own positions,
        in blocks of 256; then the track plays them in blocks of 100, from `trackPosition` on
        (without a position when there is none). */
    void play (const Passage& passage, int first, int count, std::optional<int64_t> trackPosition)
    {
        for (int i = first; i < first + count; i += 256)
            reference->write (passage.reference.data() + i, std::min (256, first + count - i), i);
        for (int i = first; i < first + count; i += 100)
        {
            const auto position = trackPosition ? std::optional<int64_t> (*trackPosition + (i - first)) : std::nullopt;
            track->write (passage.corrected.data() + i, passage.dry.data() + i, std::min (100, first + count - i), position);
        }
    }

    std::shared_ptr<MeterTimeline> track = std::make_shared<MeterTimeline> ((int) rate, rate);
    std::shared_ptr<TimelineRing> reference = std::make_shared<TimelineRing> ((int) rate * 16, rate);
    LinkedMeter meter;
};

TEST_F (LinkedReadings, PairsTheTrackWithTheReferenceByPositionAndReadsAsTheMeterFedThemAligned)
{
    const Passage passage ((int) rate * 2);
    for (int start = 0; start < (int) passage.reference.size(); start += 4800)
    {
        play (passage, start, 4800, start);
        meter.update();
    }

    zela::CorrelationMeter direct;
    direct.prepare (rate);
    direct.process (passage.corrected.data(), passage.dry.data(), passage.reference.data(), (int) passage.reference.size());

    ASSERT_TRUE (meter.getMeter().hasReading());
    ASSERT_TRUE (direct.hasReading());
    EXPECT_NEAR (meter.getMeter().getCorrelation(), direct.getCorrelation(), 1e-4);
    EXPECT_NEAR (meter.getMeter().getSumGainDb(), direct.getSumGainDb(), 1e-3);
}

TEST_F (LinkedReadings, TheReadingDropsOutAfterHalfASecondWithoutAPairAndWithAReferenceAtAnotherRate)
{
    const Passage passage ((int) rate * 2);
    play (passage, 0, (int) rate, 0);
    meter.update();
    ASSERT_TRUE (meter.getMeter().hasReading());

    play (passage, (int) rate, (int) rate / 4, std::nullopt);   // a quarter of a second without a position
    meter.update();
    EXPECT_TRUE (meter.getMeter().hasReading());
    play (passage, (int) (rate * 1.25), (int) rate / 3, std::nullopt);
    meter.update();
    EXPECT_FALSE (meter.getMeter().hasReading());

    meter.follow (track, std::make_shared<TimelineRing> (44100, 44100.0));
    EXPECT_FALSE (meter.isFollowing());
}
} // namespace
