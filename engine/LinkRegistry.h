#pragma once

#include "TimelineRing.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zela
{

/**
    Where the instances of one process find each other's reference signal: four link groups,
    A to D, each with at most one publishing reference.

    A reference that joins a group already held by another waits in line, publishes nothing and
    takes over when the ones before it leave. Readers get a shared hold on the publishing
    reference's ring, so a ring stays valid for as long as anyone reads it, even after its
    instance has gone.

    Every call locks: call it from the message thread or the analysis thread, never from the
    audio thread. The audio thread learns whether to publish from the flag each reference hands in.
*/
class LinkRegistry
{
public:
    static constexpr int numGroups = 4;

    /** The registry of this module (each plug-in format's library has its own). */
    static LinkRegistry& shared();

    /** Enters `member` as a reference of group 1..4 (leaving any group it was in). Its flag is set
        while it is the group's publishing reference and cleared when it is not. */
    void joinAsReference (int group, const void* member, std::atomic<bool>& publishing,
                          std::shared_ptr<TimelineRing> ring);

    /** Takes `member` out of its group; the next reference in line, if any, takes over. */
    void leave (const void* member);

    /** A reference's ring replaced (a new sample rate); the group's readers see a new session. */
    void replaceRing (const void* member, std::shared_ptr<TimelineRing> ring);

    /** The publishing reference of a group as a reader sees it. */
    struct Reference
    {
        std::shared_ptr<const TimelineRing> ring;   ///< null when the group has no reference
        uint64_t session = 0;                       ///< changes whenever the publisher changes
    };

    Reference getReference (int group) const;

    /** The group's current session: a reader holding an older one reads a reference that left. */
    uint64_t getSession (int group) const;

    /** References entered in a group, the publishing one included. */
    int getNumReferences (int group) const;

private:
    struct Entry
    {
        const void* member;
        std::atomic<bool>* publishing;
        std::shared_ptr<TimelineRing> ring;
    };

    struct Group
    {
        std::vector<Entry> references;   // in order of arrival; the first publishes
        uint64_t session = 0;
    };

    static bool isGroup (int group) noexcept { return group >= 1 && group <= numGroups; }
    void removeLocked (const void* member);
    static void handOver (Group&);

    mutable std::mutex lock;
    std::array<Group, numGroups> groups;
    uint64_t nextSession = 1;
};

} // namespace zela
