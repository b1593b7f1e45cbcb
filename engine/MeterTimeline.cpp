#include "MeterTimeline.h"

namespace zela
{

MeterTimeline::MeterTimeline (int capacity, double sampleRate)
    : corrected (capacity, sampleRate), dry (capacity, sampleRate)
{
}

void MeterTimeline::write (const float* correctedSamples, const float* drySamples, int count,
                           std::optional<int64_t> position) noexcept
{
    dry.write (drySamples, count, position);
    corrected.write (correctedSamples, count, position);
}

std::shared_ptr<const TimelineRing> MeterTimeline::correctedOf (const std::shared_ptr<const MeterTimeline>& timeline)
{
    return timeline != nullptr ? std::shared_ptr<const TimelineRing> (timeline, &timeline->corrected) : nullptr;
}

std::shared_ptr<const TimelineRing> MeterTimeline::dryOf (const std::shared_ptr<const MeterTimeline>& timeline)
{
    return timeline != nullptr ? std::shared_ptr<const TimelineRing> (timeline, &timeline->dry) : nullptr;
}

} // namespace zela
