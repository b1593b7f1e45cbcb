#pragma once

#include <array>
#include <atomic>
#include <vector>

namespace zela
{

/**
    A lock-free single-producer single-consumer ring carrying two mono signals (track and
    reference) from the audio thread to the analysis thread.

    A ring of size S holds at most S - 1 samples: one slot always stays free, so equal indices mean
    empty. When the ring is full the newest samples are dropped. Each side publishes its index only
    after it has copied the samples.

    The channels are plain vectors and the indices std::atomic<int>, so the ring has no framework
    dependency. prepare() must not run while either side is using the ring.
*/
class CaptureFifo
{
public:
    /** An empty ring of size 1 (holding nothing) until prepare(). */
    CaptureFifo();

    /** Sizes the ring for `size` slots (at least 1) and empties it. Allocates. */
    void prepare (int size);

    /** Producer: copies up to count samples of both signals; returns how many fitted. */
    int push (const float* track, const float* reference, int count) noexcept;

    /** Consumer: moves everything held into the two arrays, growing them when needed; returns the count. */
    int drainInto (std::vector<float>& track, std::vector<float>& reference);

    /** Consumer: forgets everything held. */
    void discardAll() noexcept;

    /** Samples held, as the consumer sees them. */
    int getNumReady() const noexcept;

    int getSize() const noexcept { return size; }

private:
    int size = 1;
    std::atomic<int> readIndex { 0 };
    std::atomic<int> writeIndex { 0 };
    std::array<std::vector<float>, 2> channels;
};

} // namespace zela
