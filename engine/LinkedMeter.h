#pragma once

#include "CorrelationMeter.h"
#include "MeterTimeline.h"
#include "TimelinePairing.h"

#include <memory>
#include <vector>

namespace zela
{

/**
    The correlation meter and sum gain of a linked track without a sidechain: the track's corrected
    and dry signals paired by timeline position with its group's published reference, and fed to
    the same meter the sidechain feeds on the audio thread.

    Everything but the readings belongs to one thread, the one that pairs (never the audio
    thread); the readings are the meter's atomics, which any thread may read. They lag the audio by
    however long that thread waits between updates, and drop out once the track has been played
    for half a second with nothing to pair (a stopped transport, no position, a silent reference).
*/
class LinkedMeter
{
public:
    /** Sets the meter's smoothing for a sample rate; follows nothing. */
    void prepare (double sampleRate);

    /** Pairs `track` with `reference` from now on. Following another track or reference than
        before starts afresh, without a reading; following the same ones goes on. Either one
        missing, or the two at different rates, is stop(). */
    void follow (std::shared_ptr<const MeterTimeline> track, std::shared_ptr<const TimelineRing> reference);

    /** Follows nothing; the reading drops out. */
    void stop();

    /** Feeds the meter every pair that has arrived since the last update. */
    void update();

    bool isFollowing() const noexcept { return track != nullptr; }
    const CorrelationMeter& getMeter() const noexcept { return meter; }

private:
    CorrelationMeter meter;
    TimelinePairing pairing;
    std::shared_ptr<const MeterTimeline> track;
    std::shared_ptr<const TimelineRing> reference;
    std::vector<float> corrected, referenceSamples, dry;
    int64_t offeredAtLastPair = 0;
};

} // namespace zela
