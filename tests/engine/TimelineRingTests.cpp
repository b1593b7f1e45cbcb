#include "TimelinePairing.h"
#include "TimelineRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <random>
#include <thread>

namespace
{
using zela::TimelinePairing;
using zela::TimelineRing;

/** count samples whose values are their own timeline positions, offset by `offset`. */
std::vector<float> positions (int64_t first, int count, float offset = 0.0f)
{
    std::vector<float> values ((size_t) count);
    for (int i = 0; i < count; ++i)
        values[(size_t) i] = (float) (first + i) + offset;
    return values;
}

void play (TimelineRing& ring, int64_t first, int count, float offset = 0.0f)
{
    ring.write (positions (first, count, offset).data(), count, first);
}

TEST (TimelineRing, FollowingBlocksFormOneRunAndAJumpStartsAnother)
{
    TimelineRing ring (1000, 48000.0);
    play (ring, 1000, 100);
    play (ring, 1100, 100);
    play (ring, 500, 100);   // a loop back

    const auto inFirst = ring.find (1050, 0);
    ASSERT_TRUE (inFirst);
    EXPECT_EQ (inFirst->index, 50);
    EXPECT_EQ (inFirst->length, 150);

    const auto afterJump = ring.find (520, 0);
    ASSERT_TRUE (afterJump);
    EXPECT_EQ (afterJump->index, 220);
    EXPECT_EQ (afterJump->length, 80);

    EXPECT_FALSE (ring.find (1200, 0));
    EXPECT_FALSE (ring.find (499, 0));

    const auto at = ring.stretchAt (150);
    ASSERT_TRUE (at);
    EXPECT_EQ (at->position, 1150);
    EXPECT_EQ (at->length, 50);

    std::vector<float> copy (80);
    ASSERT_TRUE (ring.read (afterJump->index, 80, copy.data()));
    EXPECT_EQ (copy, positions (520, 80));
}

TEST (TimelineRing, NoPositionStoresNothingAndEndsTheRun)
{
    TimelineRing ring (1000, 48000.0);
    play (ring, 0, 64);
    const auto silence = positions (0, 64);
    ring.write (silence.data(), 64, std::nullopt);
    play (ring, 64, 64);   // follows on in position, yet after a stop

    EXPECT_EQ (ring.getWritten(), 128);
    EXPECT_EQ (ring.stretchAt (0)->length, 64);
    EXPECT_EQ (ring.stretchAt (64)->position, 64);
}

TEST (TimelineRing, OverwrittenAndFutureSamplesAreNeverReturned)
{
    TimelineRing ring (256, 48000.0);
    play (ring, 0, 1000);
    std::vector<float> copy (100);

    EXPECT_FALSE (ring.find (100, 0));
    EXPECT_FALSE (ring.read (100, 100, copy.data()));
    EXPECT_FALSE (ring.read (950, 100, copy.data()));
    EXPECT_FALSE (ring.read (-1, 1, copy.data()));

    const auto oldestHeld = ring.find (744, 0);
    ASSERT_TRUE (oldestHeld);
    EXPECT_EQ (oldestHeld->length, 256);
    copy.resize (256);
    EXPECT_TRUE (ring.read (744, 256, copy.data()));
    EXPECT_EQ (copy, positions (744, 256));
}

TEST (TimelineRing, TheNewestPassOfALoopIsFoundAfterTheEarliestIndex)
{
    TimelineRing ring (1000, 48000.0);
    play (ring, 0, 100, 0.0f);
    play (ring, 0, 100, 0.5f);

    EXPECT_EQ (ring.find (10, 0)->index, 110);
    EXPECT_EQ (ring.find (10, 200), std::nullopt);
}

// One writer plays a ramp whose samples are their positions, with random blocks, jumps and
// stops, into a ring small enough to be overwritten all the time; readers look positions up and
// copy them. Every copy the ring vouches for must hold exactly those positions.
TEST (TimelineRing, ReadersNeverGetAStretchOverwrittenWhileTheyRead)
{
    TimelineRing ring (512, 48000.0);
    std::atomic<bool> done { false };
    std::atomic<int64_t> latest { 0 };

    std::thread writer ([&]
    {
        std::mt19937 random (5);
        int64_t position = 0;
        std::vector<float> block;
        for (int i = 0; i < 60000; ++i)
        {
            const int count = 1 + (int) (random() % 300);
            if (random() % 50 == 0)
                position = (int64_t) (random() % 100000);
            block = positions (position, count);
            ring.write (block.data(), count, random() % 40 == 0 ? std::nullopt : std::optional<int64_t> (position));
            latest.store (position);
            position += count;
        }
        done.store (true);
    });

    std::atomic<int> vouched { 0 };
    auto reader = [&]
    {
        std::vector<float> copy (512);
        while (! done.load())
        {
            const auto stretch = ring.find (latest.load(), 0);
            if (! stretch)
                continue;

            const int count = (int) std::min<int64_t> (stretch->length, 512);
            if (ring.read (stretch->index, count, copy.data()))
            {
                vouched.fetch_add (1);
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ (copy[(size_t) i], (float) (stretch->position + i));
            }
        }
    };

    std::thread first (reader), second (reader);
    writer.join();
    first.join();
    second.join();
    EXPECT_GT (vouched.load(), 0);
}

//==============================================================================
struct Pairing : ::testing::Test
{
    std::shared_ptr<TimelineRing> own = std::make_shared<TimelineRing> (48000, 48000.0);
    std::shared_ptr<TimelineRing> reference = std::make_shared<TimelineRing> (48000, 48000.0);
    TimelinePairing pairing;
    std::vector<float> track, ref;

    /** Pulls what can be paired; returns the reference samples paired, in order. */
    std::vector<float> pull()
    {
        const int count = pairing.pull (track, ref);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (track[(size_t) i] + 0.25f, ref[(size_t) i]);   // a pair holds one position
        return { ref.begin(), ref.begin() + count };
    }
};

TEST_F (Pairing, OnlyWhatBothReceiveAfterTheStartIsPairedInOrder)
{
    play (*reference, 0, 1000, 0.25f);   // before the listen: not used
    pairing.begin (own, reference);

    play (*own, 1000, 300);              // the reference has not played these yet: wait
    EXPECT_TRUE (pull().empty());
    EXPECT_EQ (pairing.getTrackSamplesPassed(), 0);

    play (*reference, 1000, 200, 0.25f);
    EXPECT_EQ (pull(), positions (1000, 200, 0.25f));
    play (*reference, 1200, 500, 0.25f);
    play (*own, 1300, 100);
    EXPECT_EQ (pull(), positions (1200, 200, 0.25f));
    EXPECT_EQ (pairing.getTrackSamplesPassed(), 400);
}

TEST_F (Pairing, StretchesTheReferenceNeverPlayedAreSkippedOnceItHasMovedOn)
{
    pairing.begin (own, reference);

    play (*own, 0, 1000);
    play (*own, 50000, 1000);           // the track saw a jump the reference did not
    play (*reference, 0, 1000, 0.25f);
    EXPECT_EQ (pull(), positions (0, 1000, 0.25f));

    play (*reference, 1000, 24000, 0.25f);
    EXPECT_TRUE (pull().empty());
    play (*reference, 25000, 1000, 0.25f);   // more than half a second on without it
    play (*own, 51000, 100);
    play (*reference, 51000, 100, 0.25f);
    EXPECT_EQ (pull(), positions (51000, 100, 0.25f));
    EXPECT_EQ (pairing.getTrackSamplesPassed(), 2100);
}

TEST_F (Pairing, ALoopPairsEachPassWithTheReferencesSamePass)
{
    pairing.begin (own, reference);

    for (float pass : { 0.0f, 1000.0f })
    {
        own->write (positions (0, 500, pass).data(), 500, 0);
        reference->write (positions (0, 500, pass + 0.25f).data(), 500, 0);
        EXPECT_EQ (pull(), positions (0, 500, pass + 0.25f));
    }
}
TEST_F (Pairing, TheReferencesRecentPastPairsOnlyWhenAskedFor)
{
    play (*reference, 0, 1000, 0.25f);
    pairing.begin (own, reference, nullptr, 600);
    play (*own, 500, 500);
    EXPECT_EQ (pull(), positions (500, 500, 0.25f));

    pairing.begin (own, reference);
    play (*own, 500, 500);
    EXPECT_TRUE (pull().empty());
}

// A companion written in step with the track's ring comes with each pair from the same index,
// also where the reference's indices differ from the track's.
TEST_F (Pairing, ACompanionWrittenInStepComesWithEachPair)
{
    const auto companion = std::make_shared<TimelineRing> (48000, 48000.0);
    play (*reference, -1000, 1000, 0.25f);
    pairing.begin (own, reference, companion);

    for (const int64_t first : { 0, 300, 90000 })   // a jump before the last block
    {
        play (*companion, first, 300, 0.5f);
        play (*own, first, 300);
        play (*reference, first, 300, 0.25f);
    }

    std::vector<float> beside;
    const int count = pairing.pull (track, ref, beside);
    ASSERT_EQ (count, 900);
    for (int i = 0; i < count; ++i)
    {
        ASSERT_EQ (track[(size_t) i] + 0.25f, ref[(size_t) i]) << i;
        ASSERT_EQ (track[(size_t) i] + 0.5f, beside[(size_t) i]) << i;
    }
}
} // namespace
