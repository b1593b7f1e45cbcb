#include "LinkRegistry.h"

#include <algorithm>

namespace zela
{

LinkRegistry& LinkRegistry::shared()
{
    static LinkRegistry registry;
    return registry;
}

void LinkRegistry::joinAsReference (int group, const void* member, std::atomic<bool>& publishing,
                                    std::shared_ptr<TimelineRing> ring)
{
    const std::lock_guard<std::mutex> hold (lock);
    removeLocked (member);

    if (! isGroup (group) || ring == nullptr)
        return;

    auto& entries = groups[(size_t) group - 1];
    entries.references.push_back ({ member, &publishing, std::move (ring), {} });

    if (entries.references.size() == 1)
    {
        entries.session = nextSession++;
        handOver (entries);
    }
}

uint64_t LinkRegistry::joinAsTrack (int group, const void* member, LinkTrack& track)
{
    const std::lock_guard<std::mutex> hold (lock);
    removeLocked (member);

    if (! isGroup (group))
        return 0;

    const auto id = nextTrackId++;
    groups[(size_t) group - 1].tracks.push_back ({ member, &track, id });
    return id;
}

std::vector<uint64_t> LinkRegistry::getTracks (int group) const
{
    const std::lock_guard<std::mutex> hold (lock);
    std::vector<uint64_t> ids;

    if (isGroup (group))
        for (const auto& t : groups[(size_t) group - 1].tracks)
            ids.push_back (t.id);

    return ids;
}

LinkTrack* LinkRegistry::findTrack (uint64_t id) const
{
    const std::lock_guard<std::mutex> hold (lock);

    for (const auto& group : groups)
        for (const auto& t : group.tracks)
            if (t.id == id)
                return t.track;

    return nullptr;
}

void LinkRegistry::leave (const void* member)
{
    const std::lock_guard<std::mutex> hold (lock);
    removeLocked (member);
}

void LinkRegistry::removeLocked (const void* member)
{
    for (auto& group : groups)
    {
        auto& tracks = group.tracks;
        tracks.erase (std::remove_if (tracks.begin(), tracks.end(), [member] (const TrackEntry& t) { return t.member == member; }),
                      tracks.end());

        auto& entries = group.references;
        const auto found = std::find_if (entries.begin(), entries.end(), [member] (const Entry& e) { return e.member == member; });

        if (found == entries.end())
            continue;

        const bool wasPublishing = found == entries.begin();
        found->publishing->store (false);
        entries.erase (found);

        if (wasPublishing)
        {
            group.session = nextSession++;
            handOver (group);
        }
    }
}

void LinkRegistry::handOver (Group& group)
{
    if (! group.references.empty())
        group.references.front().publishing->store (true);
}

void LinkRegistry::replaceRing (const void* member, std::shared_ptr<TimelineRing> ring)
{
    const std::lock_guard<std::mutex> hold (lock);

    for (auto& group : groups)
        for (size_t i = 0; i < group.references.size(); ++i)
            if (group.references[i].member == member)
            {
                group.references[i].ring = std::move (ring);
                if (i == 0)
                    group.session = nextSession++;
                return;
            }
}

void LinkRegistry::nameReference (const void* member, const std::string& trackName)
{
    const std::lock_guard<std::mutex> hold (lock);

    for (auto& group : groups)
        for (auto& entry : group.references)
            if (entry.member == member)
                entry.trackName = trackName;
}

LinkRegistry::Reference LinkRegistry::getReference (int group) const
{
    const std::lock_guard<std::mutex> hold (lock);

    if (! isGroup (group) || groups[(size_t) group - 1].references.empty())
        return {};

    const auto& entries = groups[(size_t) group - 1];
    const auto& publisher = entries.references.front();
    return { publisher.ring, entries.session, publisher.trackName };
}

uint64_t LinkRegistry::getSession (int group) const
{
    const std::lock_guard<std::mutex> hold (lock);
    return isGroup (group) ? groups[(size_t) group - 1].session : 0;
}

int LinkRegistry::getNumReferences (int group) const
{
    const std::lock_guard<std::mutex> hold (lock);
    return isGroup (group) ? (int) groups[(size_t) group - 1].references.size() : 0;
}

} // namespace zela
