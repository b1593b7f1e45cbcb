#pragma once

#include "TimelineRing.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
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
/** A track of a link group as its group's reference sees it: something it can start, follow,
    cancel and undo a group alignment in. Called on the message thread only. */
class LinkTrack
{
public:
    virtual ~LinkTrack() = default;

    /** Where a track stands in a group alignment. */
    enum class Outcome { listening, aligned, noClearMatch };

    /** Starts the track's own listen as part of group alignment `job`. */
    virtual void startGroupAlign (uint64_t job) = 0;
    virtual void cancelGroupAlign (uint64_t job) = 0;

    /** Undoes the track's alignment if group alignment `job` applied it and nothing since. */
    virtual void undoGroupAlign (uint64_t job) = 0;

    virtual Outcome getGroupAlignOutcome (uint64_t job) const = 0;
    virtual float getGroupAlignProgress() const = 0;
};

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

    /** Enters `member` as a track of group 1..4 (leaving any group it was in); returns its id. */
    uint64_t joinAsTrack (int group, const void* member, LinkTrack& track);

    /** The ids of the tracks of a group, in order of arrival. */
    std::vector<uint64_t> getTracks (int group) const;

    /** The track with that id, or null once it has left. Use it at once, on the message thread. */
    LinkTrack* findTrack (uint64_t id) const;

    /** Takes `member` (a reference or a track) out of its group; the next reference in line, if
        any, takes over. */
    void leave (const void* member);

    /** A reference's ring replaced (a new sample rate); the group's readers see a new session. */
    void replaceRing (const void* member, std::shared_ptr<TimelineRing> ring);

    /** Gives a reference the name of its track, as the host names it ("" when unknown); a
        waiting reference keeps its own for when it takes over. Does nothing for a non-reference. */
    void nameReference (const void* member, const std::string& trackName);

    /** The publishing reference of a group as a reader sees it. */
    struct Reference
    {
        std::shared_ptr<const TimelineRing> ring;   ///< null when the group has no reference
        uint64_t session = 0;                       ///< changes whenever the publisher changes
        std::string trackName;                      ///< the reference's track, "" when the host gave none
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
        std::string trackName;
    };

    struct TrackEntry
    {
        const void* member;
        LinkTrack* track;
        uint64_t id;
    };

    struct Group
    {
        std::vector<Entry> references;   // in order of arrival; the first publishes
        std::vector<TrackEntry> tracks;
        uint64_t session = 0;
    };

    static bool isGroup (int group) noexcept { return group >= 1 && group <= numGroups; }
    void removeLocked (const void* member);
    static void handOver (Group&);

    mutable std::mutex lock;
    std::array<Group, numGroups> groups;
    uint64_t nextSession = 1, nextTrackId = 1;
};

} // namespace zela
