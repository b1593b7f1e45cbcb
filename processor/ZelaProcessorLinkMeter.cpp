// A linked track's correlation meter and sum gain: with nothing on its sidechain, the analysis
// thread pairs the track's corrected and dry signals with its group's published reference, for as
// long as something reads the readings. Nobody reading them, the audio thread writes nothing
// for them.

#include "ZelaProcessor.h"

namespace
{
    constexpr int meterIntervalMs = 30;       // how often the paired readings move on
    constexpr uint32_t meterWatchMs = 1000;   // how long a reading keeps the pairing going
}

const zela::CorrelationMeter& ZelaProcessor::shownMeter() const noexcept
{
    meterReadAt.store (juce::Time::getMillisecondCounter());
    return linkMetering.load() && ! isReferencePresent() ? linkedMeter.getMeter() : meter;
}

bool ZelaProcessor::isMeterWatched() const noexcept
{
    return juce::Time::getMillisecondCounter() - meterReadAt.load() < meterWatchMs;
}

int ZelaProcessor::followLinkMeter()
{
    if (! isLinkedTrack())
    {
        linkMetering.store (false);
        linkedMeter.stop();
        return -1;   // nothing to follow until the link changes, which wakes the thread
    }

    std::shared_ptr<const zela::TimelineRing> reference;
    if (isMeterWatched() && ! isReferencePresent())
        reference = zela::LinkRegistry::shared().getReference (getLinkGroup()).ring;

    std::shared_ptr<const zela::MeterTimeline> timeline;
    {
        const std::lock_guard<std::mutex> hold (linkLock);
        timeline = meterTimeline;
    }

    linkedMeter.follow (timeline, reference);   // stops without either, or at different rates
    linkedMeter.update();
    linkMetering.store (linkedMeter.isFollowing());
    return meterIntervalMs;
}
