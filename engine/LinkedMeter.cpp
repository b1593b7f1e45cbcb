#include "LinkedMeter.h"

namespace zela
{

void LinkedMeter::prepare (double sampleRate)
{
    stop();
    meter.prepare (sampleRate);
}

void LinkedMeter::follow (std::shared_ptr<const MeterTimeline> trackToFollow, std::shared_ptr<const TimelineRing> referenceToFollow)
{
    if (trackToFollow == nullptr || referenceToFollow == nullptr
        || trackToFollow->getSampleRate() != referenceToFollow->getSampleRate())
    {
        stop();
        return;
    }

    if (trackToFollow == track && referenceToFollow == reference)
        return;

    track = std::move (trackToFollow);
    reference = std::move (referenceToFollow);
    // The track's signals leave it a base latency late: what the reference published before now
    // is theirs to meet too.
    pairing.begin (MeterTimeline::correctedOf (track), reference, MeterTimeline::dryOf (track), reference->getCapacity());
    meter.clear();
    offeredAtLastPair = track->getOffered();
}

void LinkedMeter::stop()
{
    if (track == nullptr && reference == nullptr)
        return;

    pairing.end();
    track.reset();
    reference.reset();
    meter.clear();
}

void LinkedMeter::update()
{
    if (track == nullptr)
        return;

    if (const int count = pairing.pull (corrected, referenceSamples, dry); count > 0)
    {
        meter.process (corrected.data(), dry.data(), referenceSamples.data(), count);
        offeredAtLastPair = track->getOffered();
    }
    else if (track->getOffered() - offeredAtLastPair > (int64_t) (track->getSampleRate() * 0.5))
    {
        meter.clear();
    }
}

} // namespace zela
