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

    Only samples both rings received after begin() are paired (unless the reference's recent past
    is asked for too), each pair from one stretch that runs on unbroken in both. A stretch of the
    track that the reference does not hold (stopped transport, a jump, no position, a gap) is
    skipped once the reference has gone on for half a second without it; a stretch the writer
    overwrote before it was read is skipped too.

    The track may bring a companion: a second ring of its own that its writer fills in step with
    the first (the same counts and positions, each write just before the first ring's), so that
    its samples lie at the same running indices. Each pair then carries the companion's sample too.
*/
class TimelinePairing
{
public:
    /** Starts pairing what the track's ring receives from now on with what the reference's
        receives from now on, or also with the last `referenceHistory` samples it already holds;
        holds the reference's ring (and the track's companion, when it has one). */
    void begin (std::shared_ptr<const TimelineRing> own, std::shared_ptr<const TimelineRing> reference,
                std::shared_ptr<const TimelineRing> companion = nullptr, int64_t referenceHistory = 0);

    /** Lets go of the rings. */
    void end();

    /** Writes every pair the two rings now hold for the same positions into the two arrays
        (growing them when needed); returns the count. */
    int pull (std::vector<float>& track, std::vector<float>& reference);

    /** As above, with the companion's samples of each pair written into `companion` (left as
        they are when the track brought none). */
    int pull (std::vector<float>& track, std::vector<float>& reference, std::vector<float>& companion);

    /** Samples of the track's ring passed since begin(), paired or skipped. */
    int64_t getTrackSamplesPassed() const noexcept { return ownCursor.load() - ownStart; }

    /** Samples the track's writer was offered since begin(), stored or not (no position). */
    int64_t getTrackSamplesOffered() const noexcept { return own != nullptr ? own->getOffered() - offeredAtStart : 0; }

    /** The running index of the track's next sample to pair (any thread). */
    int64_t getCursor() const noexcept { return ownCursor.load(); }

private:
    /** Where pull() writes: room for `room` pairs, the companion's only when it is read. */
    struct Destination
    {
        float* track;
        float* reference;
        float* companion;
        int room;
    };

    int pullInto (std::vector<float>& track, std::vector<float>& reference, std::vector<float>* companion);

    /** Pairs or skips the stretch at the track's cursor; false when it must wait for the reference. */
    bool step (const Destination&, int& paired);
    bool readPair (const Destination&, int64_t trackIndex, int64_t referenceIndex, int count, int paired) const noexcept;
    void skipTo (int64_t index) noexcept;

    std::shared_ptr<const TimelineRing> own, reference, companion;
    std::atomic<int64_t> ownCursor { 0 };
    int64_t ownStart = 0, offeredAtStart = 0, referenceFloor = 0, waitMark = -1, waitTrackEnd = 0;
};

} // namespace zela
