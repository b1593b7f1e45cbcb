/*
 * Passes pairs of samples from one pushing thread to one draining thread through two rings that
 * share a read and a write index. push() moves only the write index and drainInto() only the read
 * index, so no lock is needed. Equal indices mean empty, which is why one slot stays unused.
 */
#include "CaptureFifo.h"

#include <algorithm>

namespace zela
{
namespace
{
    /** Copies count samples into a ring starting at start, wrapping once. */
    void copyIntoRing (const float* source, std::vector<float>& ring, int start, int count) noexcept
    {
        const int first = std::min (count, (int) ring.size() - start);
        std::copy (source, source + first, ring.begin() + start);
        std::copy (source + first, source + count, ring.begin());
    }

    /** Copies count samples out of a ring starting at start, wrapping once. */
    void copyFromRing (const std::vector<float>& ring, int start, int count, float* destination) noexcept
    {
        const int first = std::min (count, (int) ring.size() - start);
        std::copy (ring.begin() + start, ring.begin() + start + first, destination);
        std::copy (ring.begin(), ring.begin() + (count - first), destination + first);
    }
}

CaptureFifo::CaptureFifo()
{
    prepare (1);
}

void CaptureFifo::prepare (int newSize)
{
    // A ring of size n holds n - 1 samples, so size 1 accepts none. The buffers are replaced here
    // without synchronisation, so neither side may be running.
    size = std::max (1, newSize);

    for (auto& channel : channels)
        channel.assign ((size_t) size, 0.0f);

    readIndex.store (0);
    writeIndex.store (0);
}

int CaptureFifo::push (const float* track, const float* reference, int count) noexcept
{
    const int read = readIndex.load (std::memory_order_acquire);
    const int write = writeIndex.load (std::memory_order_relaxed);
    // With size 8, write 6 and read 2, this gives 2 - 6 + 8 - 1 = 3 free slots.
    const int free = (write < read ? read - write : read - write + size) - 1;
    // A negative count becomes 0, and samples that do not fit are left out; the return value tells
    // how many went in.
    const int accepted = std::clamp (count, 0, free);

    copyIntoRing (track, channels[0], write, accepted);
    copyIntoRing (reference, channels[1], write, accepted);

    // Released after both copies, so a reader that sees the new index also sees the samples.
    writeIndex.store ((write + accepted) % size, std::memory_order_release);
    return accepted;
}

int CaptureFifo::drainInto (std::vector<float>& track, std::vector<float>& reference)
{
    const int write = writeIndex.load (std::memory_order_acquire);
    const int read = readIndex.load (std::memory_order_relaxed);
    const int available = (write - read + size) % size;

    if (available == 0)
        return 0;

    // The vectors only grow, so entries past the returned count are leftovers.
    if ((int) track.size() < available)
        track.resize ((size_t) available);

    if ((int) reference.size() < available)
        reference.resize ((size_t) available);

    copyFromRing (channels[0], read, available, track.data());
    copyFromRing (channels[1], read, available, reference.data());

    readIndex.store ((read + available) % size, std::memory_order_release);
    return available;
}

void CaptureFifo::discardAll() noexcept
{
    // Writes the read index, so it belongs to the draining side.
    readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release);
}

int CaptureFifo::getNumReady() const noexcept
{
    const int write = writeIndex.load (std::memory_order_acquire);
    const int read = readIndex.load (std::memory_order_acquire);
    // On the draining side this is a lower bound, as a push can only add to it.
    return (write - read + size) % size;
}

} // namespace zela
