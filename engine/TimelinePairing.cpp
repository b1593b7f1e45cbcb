#include "TimelinePairing.h"

#include <algorithm>

namespace zela
{

namespace
{
    void makeRoom (std::vector<float>& samples, int count)
    {
        if (samples.size() < (size_t) count)
            samples.resize ((size_t) count);
    }
}

void TimelinePairing::begin (std::shared_ptr<const TimelineRing> ownRing, std::shared_ptr<const TimelineRing> referenceRing,
                             std::shared_ptr<const TimelineRing> companionRing, int64_t referenceHistory)
{
    own = std::move (ownRing);
    reference = std::move (referenceRing);
    companion = std::move (companionRing);
    ownStart = own != nullptr ? own->getWritten() : 0;
    offeredAtStart = own != nullptr ? own->getOffered() : 0;
    ownCursor.store (ownStart);
    referenceFloor = reference != nullptr ? std::max<int64_t> (0, reference->getWritten() - std::max<int64_t> (0, referenceHistory)) : 0;
    waitMark = -1;
}

void TimelinePairing::end()
{
    own.reset();
    reference.reset();
    companion.reset();
}

int TimelinePairing::pull (std::vector<float>& track, std::vector<float>& referenceOut)
{
    return pullInto (track, referenceOut, nullptr);
}

int TimelinePairing::pull (std::vector<float>& track, std::vector<float>& referenceOut, std::vector<float>& companionOut)
{
    return pullInto (track, referenceOut, &companionOut);
}

int TimelinePairing::pullInto (std::vector<float>& track, std::vector<float>& referenceOut, std::vector<float>* companionOut)
{
    if (own == nullptr || reference == nullptr)
        return 0;

    makeRoom (track, own->getCapacity());
    makeRoom (referenceOut, own->getCapacity());
    auto room = std::min (track.size(), referenceOut.size());

    if (companionOut != nullptr)
    {
        makeRoom (*companionOut, own->getCapacity());
        room = std::min (room, companionOut->size());
    }

    const Destination destination { track.data(), referenceOut.data(),
                                    companionOut != nullptr ? companionOut->data() : nullptr, (int) room };
    int paired = 0;
    while (step (destination, paired)) {}
    return paired;
}

void TimelinePairing::skipTo (int64_t index) noexcept
{
    ownCursor.store (index);
    waitMark = -1;
}

bool TimelinePairing::step (const Destination& destination, int& paired)
{
    const int64_t ownWritten = own->getWritten();
    const int64_t cursor = std::max (ownCursor.load(), ownWritten - own->getCapacity());

    if (cursor >= ownWritten || paired >= destination.room)
    {
        ownCursor.store (cursor);
        return false;
    }

    const auto mine = own->stretchAt (cursor);
    if (! mine)
    {
        skipTo (ownWritten);   // overwritten while it was looked up
        return true;
    }

    const int room = destination.room - paired;
    const auto theirs = reference->find (mine->position, referenceFloor);

    if (! theirs)
    {
        const int64_t referenceWritten = reference->getWritten();
        if (waitMark < 0)
        {
            waitMark = referenceWritten;
            waitTrackEnd = ownWritten;
        }

        if (referenceWritten - waitMark <= (int64_t) (reference->getSampleRate() * 0.5))
        {
            ownCursor.store (cursor);
            return false;   // the reference may not have played this stretch yet
        }

        // What the track held when the wait began: later samples may still find their partners.
        skipTo (std::max (cursor + 1, std::min (cursor + mine->length, waitTrackEnd)));
        return true;
    }

    const int count = (int) std::min<int64_t> ({ mine->length, theirs->length, (int64_t) room });
    if (readPair (destination, cursor, theirs->index, count, paired))
    {
        paired += count;
        referenceFloor = theirs->index + count;
    }

    skipTo (cursor + count);
    return true;
}

bool TimelinePairing::readPair (const Destination& destination, int64_t trackIndex, int64_t referenceIndex,
                                int count, int paired) const noexcept
{
    // The companion is written before the track's ring: what the track's ring holds, it holds too.
    return own->read (trackIndex, count, destination.track + paired)
           && reference->read (referenceIndex, count, destination.reference + paired)
           && (companion == nullptr || destination.companion == nullptr
               || companion->read (trackIndex, count, destination.companion + paired));
}

} // namespace zela
