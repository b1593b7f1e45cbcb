#include "CaptureFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <random>
#include <thread>

namespace
{
using zela::CaptureFifo;

std::vector<float> ramp (int count, float first)
{
    std::vector<float> values ((size_t) count);
    std::iota (values.begin(), values.end(), first);
    return values;
}

std::vector<float> negated (std::vector<float> values)
{
    for (auto& v : values)
        v = -v;

    return values;
}

/** Pushes a ramp (track) and its negation (reference); returns how many fitted. */
int pushRamp (CaptureFifo& fifo, int count, float first)
{
    const auto track = ramp (count, first);
    const auto reference = negated (track);
    return fifo.push (track.data(), reference.data(), count);
}

TEST (CaptureFifo, KeepsOrderAcrossTheWrap)
{
    CaptureFifo fifo;
    fifo.prepare (8);
    std::vector<float> track, reference;

    ASSERT_EQ (pushRamp (fifo, 5, 0.0f), 5);
    ASSERT_EQ (fifo.drainInto (track, reference), 5);
    ASSERT_EQ (pushRamp (fifo, 6, 5.0f), 6);   // occupies slots 5, 6, 7, 0, 1, 2

    EXPECT_EQ (fifo.getNumReady(), 6);
    ASSERT_EQ (fifo.drainInto (track, reference), 6);
    track.resize (6);
    reference.resize (6);
    EXPECT_EQ (track, ramp (6, 5.0f));
    EXPECT_EQ (reference, negated (ramp (6, 5.0f)));
    EXPECT_EQ (fifo.getNumReady(), 0);
}

TEST (CaptureFifo, OneSlotStaysFreeAndOverflowDropsTheNewest)
{
    CaptureFifo fifo;
    fifo.prepare (8);
    std::vector<float> track, reference;

    EXPECT_EQ (pushRamp (fifo, 10, 0.0f), 7);
    EXPECT_EQ (pushRamp (fifo, 1, 100.0f), 0);
    EXPECT_EQ (fifo.getNumReady(), 7);

    ASSERT_EQ (fifo.drainInto (track, reference), 7);
    EXPECT_EQ (track, ramp (7, 0.0f));

    EXPECT_EQ (pushRamp (fifo, 3, 7.0f), 3);   // room again after the drain
}

TEST (CaptureFifo, DiscardEmptiesAndPrepareResizes)
{
    CaptureFifo fifo;
    EXPECT_EQ (fifo.getSize(), 1);
    EXPECT_EQ (pushRamp (fifo, 4, 0.0f), 0);   // an unprepared ring holds nothing

    fifo.prepare (192000);
    EXPECT_EQ (pushRamp (fifo, 512, 0.0f), 512);
    fifo.discardAll();
    EXPECT_EQ (fifo.getNumReady(), 0);

    EXPECT_EQ (pushRamp (fifo, 3, 0.0f), 3);
    fifo.prepare (16);
    EXPECT_EQ (fifo.getSize(), 16);
    EXPECT_EQ (fifo.getNumReady(), 0);
}

TEST (CaptureFifo, AProducerAndAConsumerThreadSeeOneUnbrokenSequence)
{
    // The producer only advances its counter by what the ring accepted, so whatever is dropped
    // on overflow the consumer must read 0, 1, 2, ... with each reference equal to -track.
    CaptureFifo fifo;
    fifo.prepare (1000);
    constexpr int total = 100000;
    std::atomic<bool> producerDone { false };

    std::thread producer ([&]
    {
        std::mt19937 random (1);
        std::uniform_int_distribution<int> blockSize (1, 300);
        std::vector<float> track (300), reference (300);
        int next = 0;

        while (next < total)
        {
            const int count = std::min (blockSize (random), total - next);

            for (int i = 0; i < count; ++i)
            {
                track[(size_t) i] = (float) (next + i);
                reference[(size_t) i] = -(float) (next + i);
            }

            next += fifo.push (track.data(), reference.data(), count);
        }

        producerDone = true;
    });

    std::vector<float> track, reference;
    int expected = 0;
    bool inOrder = true;

    while (expected < total && inOrder)
    {
        const int count = fifo.drainInto (track, reference);

        for (int i = 0; i < count && inOrder; ++i, ++expected)
            inOrder = track[(size_t) i] == (float) expected && reference[(size_t) i] == -(float) expected;

        if (count == 0 && producerDone)
            break;

        if (count == 0)
            std::this_thread::yield();
    }

    producer.join();
    EXPECT_TRUE (inOrder) << "at sample " << expected;
    EXPECT_EQ (expected + fifo.getNumReady(), total);
}

} // namespace
