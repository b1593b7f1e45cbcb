#include "TimelinePairing.h"

#include <algorithm>

namespace zela
{

void TimelinePairing::begin (std::shared_ptr<const TimelineRing> ownRing, std::shared_ptr<const TimelineRing> referenceRing)
{
    own = std::move (ownRing);
    reference = std::move (referenceRing);
    ownStart = own != nullptr ? own->getWritten() : 0;
    offeredAtStart = own != nullptr ? own->getOffered() : 0;
    ownCursor.store (ownStart);
    referenceFloor = reference != nullptr ? reference->getWritten() : 0;
    waitMark = -1;
}

void TimelinePairing::end()
{
    own.reset();
    reference.reset();
}

int TimelinePairing::pull (std::vector<float>& track, std::vector<float>& referenceOut)
{
    if (own == nullptr || reference == nullptr)
        return 0;

    if (track.size() < (size_t) own->getCapacity())
        track.resize ((size_t) own->getCapacity());
    if (referenceOut.size() < (size_t) own->getCapacity())
        referenceOut.resize ((size_t) own->getCapacity());

    int paired = 0;
    while (step (track, referenceOut, paired)) {}
    return paired;
}

void TimelinePairing::skipTo (int64_t index) noexcept
{
    ownCursor.store (index);
    waitMark = -1;
}

bool TimelinePairing::step (std::vector<float>& track, std::vector<float>& referenceOut, int& paired)
{
    const int64_t ownWritten = own->getWritten();
    const int64_t cursor = std::max (ownCursor.load(), ownWritten - own->getCapacity());

    if (cursor >= ownWritten || paired >= (int) track.size())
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

    const int room = (int) track.size() - paired;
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
    const bool held = own->read (cursor, count, track.data() + paired)
                      && reference->read (theirs->index, count, referenceOut.data() + paired);

    if (held)
    {
        paired += count;
        referenceFloor = theirs->index + count;
    }

    skipTo (cursor + count);
    return true;
}

} // namespace zela
