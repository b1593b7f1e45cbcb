#pragma once

#include "TimelineRing.h"

#include <atomic>
#include <memory>
#include <vector>

namespace zela
{

/**
    Pairs a track's own capture with a reference's published signal by timeline position: the
    analysis thread's side of a linked alignment.

    Only samples both rings received after begin() are paired, each pair from one stretch that
    runs on unbroken in both. A stretch of the track that the reference does not hold (stopped
    transport, a jump, no position, a gap) is skipped once the reference has gone on for half a
    second without it; a stretch the writer overwrote before it was read is skipped too.
*/
class TimelinePairing
{
public:
    /** Starts pairing what both rings receive from now on; holds the reference's ring. */
    void begin (std::shared_ptr<const TimelineRing> own, std::shared_ptr<const TimelineRing> reference);

    /** Lets go of both rings. */
    void end();

    /** Writes every pair the two rings now hold for the same positions into the two arrays
        (growing them when needed); returns the count. */
    int pull (std::vector<float>& track, std::vector<float>& reference);

    /** Samples of the track's ring passed since begin(), paired or skipped. */
    int64_t getTrackSamplesPassed() const noexcept { return ownCursor.load() - ownStart; }

    /** Samples the track's writer was offered since begin(), stored or not (no position). */
    int64_t getTrackSamplesOffered() const noexcept { return own != nullptr ? own->getOffered() - offeredAtStart : 0; }

    /** The running index of the track's next sample to pair (any thread). */
    int64_t getCursor() const noexcept { return ownCursor.load(); }

private:
    /** Pairs or skips the stretch at the track's cursor; false when it must wait for the reference. */
    bool step (std::vector<float>& track, std::vector<float>& reference, int& paired);
    void skipTo (int64_t index) noexcept;

    std::shared_ptr<const TimelineRing> own, reference;
    std::atomic<int64_t> ownCursor { 0 };
    int64_t ownStart = 0, offeredAtStart = 0, referenceFloor = 0, waitMark = -1, waitTrackEnd = 0;
};

} // namespace zela
