// ALIGN in a group's reference: every track of the group runs its own listen on the same passage;
// the reference follows them, reports one outcome, and can cancel or undo them all.

#include "ZelaProcessor.h"

namespace
{
    std::atomic<uint64_t> lastGroupJob { 0 };
    constexpr int followIntervalMs = 30;
}

//==============================================================================
void ZelaProcessor::startGroupAlign()
{
    if (! isPublishingReference())
        return;   // a second reference waits in line: the group is its first reference's to align

    auto& registry = zela::LinkRegistry::shared();
    groupJobTracks = registry.getTracks (getLinkGroup());
    groupOutcome = {};
    groupUndoAvailable = false;

    if (groupJobTracks.empty())
    {
        alignState.store ((int) zela::AlignState::noClearMatch);
        return;
    }

    groupJob = ++lastGroupJob;
    alignProgress.store (0.0f);
    alignState.store ((int) zela::AlignState::listening);

    for (const auto id : groupJobTracks)
        if (auto* track = registry.findTrack (id))
            track->startGroupAlign (groupJob);

    groupFollower.startTimer (followIntervalMs);
    followGroupAlign();
}

void ZelaProcessor::followGroupAlign()
{
    if (getAlignState() != zela::AlignState::listening)
    {
        groupFollower.stopTimer();
        return;
    }

    GroupOutcome outcome;
    float progress = 0.0f;
    int stillListening = 0;

    for (const auto id : groupJobTracks)
    {
        auto* track = zela::LinkRegistry::shared().findTrack (id);

        if (track == nullptr)
        {
            ++outcome.left;
            progress += 1.0f;
            continue;
        }

        switch (track->getGroupAlignOutcome (groupJob))
        {
            case zela::LinkTrack::Outcome::listening:    ++stillListening; progress += track->getGroupAlignProgress(); break;
            case zela::LinkTrack::Outcome::aligned:      ++outcome.aligned; progress += 1.0f; break;
            case zela::LinkTrack::Outcome::noClearMatch: ++outcome.noClearMatch; progress += 1.0f; break;
        }
    }

    groupOutcome = outcome;
    alignProgress.store (progress / (float) groupJobTracks.size());

    if (stillListening > 0)
        return;

    groupFollower.stopTimer();
    groupUndoAvailable = outcome.aligned > 0;
    alignState.store ((int) (outcome.aligned > 0 ? zela::AlignState::applied : zela::AlignState::noClearMatch));
}

void ZelaProcessor::cancelGroupAlign()
{
    if (! groupFollower.isTimerRunning())
        return;

    groupFollower.stopTimer();

    for (const auto id : groupJobTracks)
        if (auto* track = zela::LinkRegistry::shared().findTrack (id))
            track->cancelGroupAlign (groupJob);
}

void ZelaProcessor::undoGroupAlign()
{
    if (! groupUndoAvailable)
        return;

    for (const auto id : groupJobTracks)
        if (auto* track = zela::LinkRegistry::shared().findTrack (id))
            track->undoGroupAlign (groupJob);

    groupUndoAvailable = false;
    alignState.store ((int) zela::AlignState::idle);
}

//==============================================================================
void ZelaProcessor::GroupTrack::startGroupAlign (uint64_t job)
{
    owner.cancelAlign();   // the group's passage replaces a listen of the track's own
    owner.startAlign();
    owner.memberOfGroupJob = job;
}

void ZelaProcessor::GroupTrack::cancelGroupAlign (uint64_t job)
{
    if (owner.memberOfGroupJob == job && owner.getAlignState() == zela::AlignState::listening)
        owner.cancelAlign();
}

void ZelaProcessor::GroupTrack::undoGroupAlign (uint64_t job)
{
    if (owner.memberOfGroupJob == job && owner.getAlignState() == zela::AlignState::applied && owner.canUndoAlign())
        owner.undoAlign();
}

zela::LinkTrack::Outcome ZelaProcessor::GroupTrack::getGroupAlignOutcome (uint64_t job) const
{
    if (owner.memberOfGroupJob != job)
        return Outcome::noClearMatch;   // cancelled or started again in the track's own window

    switch (owner.getAlignState())
    {
        case zela::AlignState::listening: return Outcome::listening;
        case zela::AlignState::applied:   return Outcome::aligned;
        case zela::AlignState::idle:
        case zela::AlignState::noClearMatch: break;
    }

    return Outcome::noClearMatch;
}
