#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace zela
{

/**
    A ring of mono samples, each stamped with the host timeline position it was played at: the
    way one plug-in instance hands its signal to others in the same process.

    One writer (an audio thread) and any number of readers. Consecutive writes whose positions
    follow on from each other form one run; a write at any other position (a loop, a seek) starts
    a new run, and a write without a position (transport stopped, no playhead) ends the run and
    stores nothing. Every sample written gets a running index; a reader asks where a timeline
    position was written, then copies samples by index.

    The samples and the run table are relaxed atomics. The writer announces how far it is about to
    write before it writes and publishes how far it has written after; a reader checks the
    announcement after copying, so a stretch the writer overwrote meanwhile is reported, never
    returned. Nothing locks, allocates or waits after construction.
*/
class TimelineRing
{
public:
    /** A ring holding `capacity` samples (at least one) written at `sampleRate`. Allocates. */
    TimelineRing (int capacity, double sampleRate);

    /** Where a timeline position lies in the ring: the sample's running index and how many
        samples follow on from it contiguously (itself included). */
    struct Stretch
    {
        int64_t index = 0;
        int64_t position = 0;
        int64_t length = 0;
    };

    //==============================================================================
    /** Writer: stores count samples played from timeline position `position`; with no position,
        ends the current run and stores nothing. */
    void write (const float* samples, int count, std::optional<int64_t> position) noexcept;

    //==============================================================================
    /** Samples offered to write() so far, with or without a position. */
    int64_t getOffered() const noexcept { return offered.load (std::memory_order_relaxed); }

    /** Samples written so far, as a running index (never wraps). */
    int64_t getWritten() const noexcept { return written.load (std::memory_order_acquire); }

    int getCapacity() const noexcept      { return capacity; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** The newest stretch that holds `position`, starting at or after index `earliest` and not yet
        overwritten; nothing when there is none. */
    std::optional<Stretch> find (int64_t position, int64_t earliest) const noexcept;

    /** The stretch that starts at sample `index`: its position and how far its run goes on. */
    std::optional<Stretch> stretchAt (int64_t index) const noexcept;

    /** Copies count samples from running index `index`; false (the copy is then garbage) when
        any of them was not yet written or was overwritten while it was read. */
    bool read (int64_t index, int count, float* destination) const noexcept;

private:
    struct Run
    {
        std::atomic<int64_t> start { 0 };     // running index of its first sample
        std::atomic<int64_t> position { 0 };  // timeline position of its first sample
    };

    struct RunView
    {
        int64_t start, position, end;
    };

    /** Run i as published (its end clamped to `writtenNow`); nothing when it was overwritten. */
    std::optional<RunView> runAt (int64_t i, int64_t runsNow, int64_t writtenNow) const noexcept;
    bool runsStillHeld (int64_t oldest) const noexcept;
    void beginRun (int64_t position) noexcept;

    static constexpr int numRuns = 4096;

    const int capacity;
    const double sampleRate;
    std::unique_ptr<std::atomic<float>[]> samples;
    std::unique_ptr<Run[]> runs;

    std::atomic<int64_t> announced { 0 }, written { 0 }, offered { 0 };
    std::atomic<int64_t> runsAnnounced { 0 }, runsWritten { 0 };

    // The writer's own: where the current run will go on, if it goes on.
    bool inRun = false;
    int64_t nextPosition = 0;
};

} // namespace zela
