// The link between instances of one process: the setting, the rings the audio thread writes for
// it, the track name a reference shows its group, and the choice of where a listen takes its
// reference from.

#include "ZelaProcessor.h"

#include <cmath>

namespace
{
    constexpr double publishedSeconds = 16.0;    // what a group's readers can reach back
    constexpr double ownCaptureSeconds = 8.0;    // a linked listen's own track, waiting for its pairs
    constexpr double meterSeconds = 1.0;         // a linked track's meter signals, likewise

    std::shared_ptr<zela::TimelineRing> makeRing (double seconds, double sampleRate)
    {
        return std::make_shared<zela::TimelineRing> ((int) std::ceil (seconds * sampleRate), sampleRate);
    }

    std::shared_ptr<zela::MeterTimeline> makeMeterTimeline (double sampleRate)
    {
        return std::make_shared<zela::MeterTimeline> ((int) std::ceil (meterSeconds * sampleRate), sampleRate);
    }
}

//==============================================================================
void ZelaProcessor::setLink (int group, LinkRole role)
{
    if (applyLink (group, role))
        updateHostDisplay (ChangeDetails{}.withNonParameterStateChanged (true));
}

bool ZelaProcessor::applyLink (int group, LinkRole role)
{
    const bool valid = group >= 0 && group <= zela::LinkRegistry::numGroups
                       && (role == LinkRole::track || role == LinkRole::reference);

    if (! valid)
        return applyLink (0, LinkRole::track);

    if (group == getLinkGroup() && role == getLinkRole())
        return false;

    linkGroup.store (group);
    linkRole.store ((int) role);
    refreshLink();
    return true;
}

void ZelaProcessor::refreshLink()
{
    const std::lock_guard<std::mutex> hold (linkLock);
    auto& registry = zela::LinkRegistry::shared();
    const double sampleRate = getWorkingSampleRate();

    if (isLinkedTrack())
        registry.joinAsTrack (getLinkGroup(), this, groupTrack);
    else if (! isLinkReference())
        registry.leave (this);
    else
    {
        if (publishRing == nullptr)
        {
            publishRing = makeRing (publishedSeconds, sampleRate);
            publishTarget.store (publishRing.get());
        }

        registry.joinAsReference (getLinkGroup(), this, publishing, publishRing);
        registry.nameReference (this, trackName.toStdString());
    }

    if (isLinkedTrack() && ownRing == nullptr)
    {
        ownRing = makeRing (ownCaptureSeconds, sampleRate);
        ownTarget.store (ownRing.get());
    }

    if (isLinkedTrack() && meterTimeline == nullptr)
    {
        meterTimeline = makeMeterTimeline (sampleRate);
        meterTarget.store (meterTimeline.get());
    }

    notify();   // the analysis thread follows a linked track's meter
}

void ZelaProcessor::prepareLinkRings (double sampleRate)
{
    const std::lock_guard<std::mutex> hold (linkLock);

    if (publishRing != nullptr && publishRing->getSampleRate() != sampleRate)
    {
        publishRing = makeRing (publishedSeconds, sampleRate);
        publishTarget.store (publishRing.get());
        zela::LinkRegistry::shared().replaceRing (this, publishRing);
    }

    if (ownRing != nullptr && ownRing->getSampleRate() != sampleRate)
    {
        ownRing = makeRing (ownCaptureSeconds, sampleRate);
        ownTarget.store (ownRing.get());
    }

    if (meterTimeline != nullptr && meterTimeline->getSampleRate() != sampleRate)
    {
        meterTimeline = makeMeterTimeline (sampleRate);
        meterTarget.store (meterTimeline.get());
    }
}

void ZelaProcessor::updateTrackProperties (const TrackProperties& properties)
{
    const std::lock_guard<std::mutex> hold (linkLock);
    trackName = properties.name;
    zela::LinkRegistry::shared().nameReference (this, trackName.toStdString());
}

bool ZelaProcessor::hasGroupReference() const
{
    return isLinkedTrack() && zela::LinkRegistry::shared().getNumReferences (getLinkGroup()) > 0;
}

bool ZelaProcessor::isLinkWaiting() const
{
    return (isLinkReference() && ! isPublishingReference()) || (isLinkedTrack() && ! hasGroupReference());
}

//==============================================================================
bool ZelaProcessor::chooseAlignSource()
{
    const std::lock_guard<std::mutex> hold (linkLock);
    requestedListen = {};
    alignSource.store ((int) AlignSource::sidechain);
    listenedReference = {};

    // A reference on the sidechain always wins; an instance that is not a linked track keeps
    // listening to its sidechain whatever it carries.
    if (isReferencePresent() || getLinkGroup() == 0 || isLinkReference())
        return true;

    const auto found = zela::LinkRegistry::shared().getReference (getLinkGroup());

    if (found.ring == nullptr || ownRing == nullptr || found.ring->getSampleRate() != ownRing->getSampleRate())
        return false;

    requestedListen = { ownRing, found.ring, getLinkGroup(), found.session };
    alignSource.store ((int) AlignSource::link);
    listenedReference = { getLinkGroup(), juce::String::fromUTF8 (found.trackName.c_str()) };
    return true;
}

int ZelaProcessor::getLinkedBacklog() const noexcept
{
    const auto* ring = ownTarget.load();

    if (ring == nullptr || getAlignSource() != AlignSource::link || getAlignState() != zela::AlignState::listening)
        return 0;

    return (int) std::max<int64_t> (0, ring->getWritten() - pairing.getCursor());
}

//==============================================================================
std::optional<int64_t> ZelaProcessor::timelinePosition() noexcept
{
    if (auto* head = getPlayHead())
        if (const auto info = head->getPosition(); info && info->getIsPlaying())
            if (const auto time = info->getTimeInSamples())
                return *time;

    return std::nullopt;
}

ZelaProcessor::LinkTargets ZelaProcessor::linkTargets (bool captureInput) noexcept
{
    LinkTargets targets;

    if (publishing.load())
        targets.publish = publishTarget.load();

    if (captureInput && getAlignSource() == AlignSource::link)
        targets.capture = ownTarget.load();

    if (linkMetering.load() && ! referencePresent.load())
        targets.meter = meterTarget.load();

    if (targets.publish != nullptr || targets.capture != nullptr || targets.meter != nullptr)
        targets.position = timelinePosition();

    return targets;
}
