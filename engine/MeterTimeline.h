#pragma once

#include "TimelineRing.h"

#include <memory>

namespace zela
{

/**
    What a linked track's meter needs of its own signals: the corrected track and the dry one, each
    stamped with the timeline position it was played at, for a reader that pairs them with a
    reference published by another instance.

    The audio thread writes both rings in step, the dry one first, so that a stretch lies at the
    same running index in each and whatever the corrected ring holds, the dry ring holds too: the
    dry ring is the corrected ring's companion in a TimelinePairing. Nothing allocates after
    construction.
*/
class MeterTimeline
{
public:
    /** Two rings of `capacity` samples written at `sampleRate`. Allocates. */
    MeterTimeline (int capacity, double sampleRate);

    /** Writer: count samples of both signals played from `position`; with no position, ends the
        current run of both and stores nothing. */
    void write (const float* corrected, const float* dry, int count, std::optional<int64_t> position) noexcept;

    double getSampleRate() const noexcept { return corrected.getSampleRate(); }

    /** Samples offered to write() so far, with or without a position. */
    int64_t getOffered() const noexcept   { return corrected.getOffered(); }

    /** Each ring as a shared hold on the whole timeline. */
    static std::shared_ptr<const TimelineRing> correctedOf (const std::shared_ptr<const MeterTimeline>&);
    static std::shared_ptr<const TimelineRing> dryOf (const std::shared_ptr<const MeterTimeline>&);

private:
    TimelineRing corrected, dry;
};

} // namespace zela
