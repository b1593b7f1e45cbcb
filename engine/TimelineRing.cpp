#include "TimelineRing.h"

#include <algorithm>

namespace zela
{

TimelineRing::TimelineRing (int capacityToUse, double rate)
    : capacity (std::max (1, capacityToUse)),
      sampleRate (rate),
      samples (std::make_unique<std::atomic<float>[]> ((size_t) capacity)),
      runs (std::make_unique<Run[]> ((size_t) numRuns))
{
    for (int i = 0; i < capacity; ++i)
        samples[(size_t) i].store (0.0f, std::memory_order_relaxed);
}

//==============================================================================
void TimelineRing::write (const float* source, int count, std::optional<int64_t> position) noexcept
{
    offered.store (offered.load (std::memory_order_relaxed) + std::max (0, count), std::memory_order_relaxed);

    if (! position)
    {
        inRun = false;
        return;
    }

    if (count <= 0)
        return;

    if (! inRun || *position != nextPosition)
        beginRun (*position);

    const int64_t start = written.load (std::memory_order_relaxed);
    announced.store (start + count, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    // In at most two contiguous stretches, so that the stores run without a wrap test each.
    for (int done = 0, slot = (int) (start % capacity); done < count; slot = 0)
    {
        const int stretch = std::min (count - done, capacity - slot);
        auto* destination = samples.get() + slot;
        for (int i = 0; i < stretch; ++i)
            destination[i].store (source[done + i], std::memory_order_relaxed);
        done += stretch;
    }

    written.store (start + count, std::memory_order_release);
    inRun = true;
    nextPosition = *position + count;
}

void TimelineRing::beginRun (int64_t position) noexcept
{
    const int64_t k = runsWritten.load (std::memory_order_relaxed);
    runsAnnounced.store (k + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    auto& run = runs[(size_t) (k % numRuns)];
    run.start.store (written.load (std::memory_order_relaxed), std::memory_order_relaxed);
    run.position.store (position, std::memory_order_relaxed);

    runsWritten.store (k + 1, std::memory_order_release);
}

//==============================================================================
bool TimelineRing::runsStillHeld (int64_t oldest) const noexcept
{
    std::atomic_thread_fence (std::memory_order_acquire);
    return runsAnnounced.load (std::memory_order_relaxed) - numRuns <= oldest;
}

std::optional<TimelineRing::RunView> TimelineRing::runAt (int64_t i, int64_t runsNow, int64_t writtenNow) const noexcept
{
    if (i < 0 || i >= runsNow)
        return std::nullopt;

    const auto& run = runs[(size_t) (i % numRuns)];
    RunView view { run.start.load (std::memory_order_relaxed), run.position.load (std::memory_order_relaxed), writtenNow };

    if (i + 1 < runsNow)
        view.end = std::min (writtenNow, runs[(size_t) ((i + 1) % numRuns)].start.load (std::memory_order_relaxed));

    if (! runsStillHeld (i))
        return std::nullopt;

    return view;
}

std::optional<TimelineRing::Stretch> TimelineRing::find (int64_t position, int64_t earliest) const noexcept
{
    const int64_t writtenNow = getWritten();
    const int64_t runsNow = runsWritten.load (std::memory_order_acquire);
    const int64_t oldest = std::max (earliest, writtenNow - capacity);

    for (int64_t i = runsNow - 1; i >= std::max<int64_t> (0, runsNow - numRuns); --i)
    {
        const auto run = runAt (i, runsNow, writtenNow);

        if (! run || run->end <= oldest)
            break;

        const int64_t from = std::max (run->start, oldest);
        const int64_t firstPosition = run->position + (from - run->start);
        const int64_t endPosition = run->position + (run->end - run->start);

        if (position >= firstPosition && position < endPosition)
        {
            const int64_t index = run->start + (position - run->position);
            return Stretch { index, position, run->end - index };
        }
    }

    return std::nullopt;
}

std::optional<TimelineRing::Stretch> TimelineRing::stretchAt (int64_t index) const noexcept
{
    const int64_t writtenNow = getWritten();
    const int64_t runsNow = runsWritten.load (std::memory_order_acquire);

    if (index >= writtenNow || index < writtenNow - capacity)
        return std::nullopt;

    for (int64_t i = runsNow - 1; i >= std::max<int64_t> (0, runsNow - numRuns); --i)
    {
        const auto run = runAt (i, runsNow, writtenNow);

        if (! run)
            break;

        if (run->start > index)
            continue;

        if (index < run->end)
            return Stretch { index, run->position + (index - run->start), run->end - index };

        break;
    }

    return std::nullopt;
}

bool TimelineRing::read (int64_t index, int count, float* destination) const noexcept
{
    const int64_t writtenNow = getWritten();

    if (count < 0 || index < 0 || index < writtenNow - capacity || index + count > writtenNow)
        return false;

    int slot = (int) (index % capacity);
    for (int i = 0; i < count; ++i)
    {
        destination[i] = samples[(size_t) slot].load (std::memory_order_relaxed);
        if (++slot == capacity)
            slot = 0;
    }

    std::atomic_thread_fence (std::memory_order_acquire);
    return announced.load (std::memory_order_relaxed) - capacity <= index;
}

} // namespace zela
