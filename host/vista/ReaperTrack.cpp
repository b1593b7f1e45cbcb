/*
 * Singles out one effect among all those on a track, using only functions fetched from the host by
 * name. Creation fails unless the track and the whole function set are present, so the other
 * methods call them unchecked. The search first goes by identity text and compares parameter
 * values only if the text does not settle it. An unreadable identity or a remaining tie ends it
 * without a result, so no wrong window is opened.
 */
#include "ReaperTrack.h"

namespace gratis
{
namespace
{
constexpr int identityBufferSize = 1024;
constexpr double parameterTolerance = 0.0001;

// The cast is unchecked: Function must match the signature behind the name. A null result stays
// null and is caught by the caller.
template <typename Function>
Function lookUp (reaper::IHostExtension& host, const char* name)
{
    return reinterpret_cast<Function> (host.functionNamed (name));
}

// A chain longer than its index space can only be a bad count.
bool isChainLength (int count)
{
    // The bound also keeps the sum of two accepted counts far from integer overflow, and plain
    // indices below the input chain's.
    return count >= 0 && count < reaper::inputChainOffset;
}
} // namespace

ReaperTrack::ReaperTrack (void* trackIn, const Functions& functions)
    : track (trackIn), api (functions)
{
}

REAPER_OBJECT_CALLS std::optional<ReaperTrack> ReaperTrack::of (reaper::IHostExtension* host)
{
    if (host == nullptr)
        return std::nullopt;

    auto* track = host->parentOf (reaper::trackParent);

    const Functions functions { lookUp<reaper::api::TrackFX_GetCount> (*host, "TrackFX_GetCount"),
                                lookUp<reaper::api::TrackFX_GetRecCount> (*host, "TrackFX_GetRecCount"),
                                lookUp<reaper::api::TrackFX_GetNamedConfigParm> (*host, "TrackFX_GetNamedConfigParm"),
                                lookUp<reaper::api::TrackFX_GetParamNormalized> (*host, "TrackFX_GetParamNormalized"),
                                lookUp<reaper::api::TrackFX_Show> (*host, "TrackFX_Show") };

    if (track == nullptr || functions.count == nullptr || functions.inputCount == nullptr
        || functions.namedConfig == nullptr || functions.parameter == nullptr || functions.show == nullptr)
        return std::nullopt;

    return ReaperTrack (track, functions);
}

std::optional<int> ReaperTrack::findInstance (const juce::String& title, const std::vector<float>& values) const
{
    const auto normal = api.count (track);
    const auto input = api.inputCount (track);

    if (! isChainLength (normal) || ! isChainLength (input))
        return std::nullopt;

    // The normal chain by plain index, then the input chain. Two passes keep the search free of
    // allocations whatever counts REAPER reports.
    const auto effectAt = [normal] (int i) { return i < normal ? i : reaper::inputChainOffset + (i - normal); };
    // An empty optional means the identity could not be read, which is kept apart from a readable
    // one that does not match. An empty title accepts every readable effect.
    const auto isCandidate = [&] (int effect) -> std::optional<bool> {
        const auto text = identity (effect);

        if (! text.has_value())
            return std::nullopt;

        return title.isEmpty() || text->containsIgnoreCase (title);
    };

    int candidates = 0;
    int first = 0;

    // With 2 normal and 1 input effects, i runs from 0 to 2 and the last one is addressed as
    // 0x1000000.
    for (int i = 0; i < normal + input; ++i)
    {
        const auto candidate = isCandidate (effectAt (i));

        if (! candidate.has_value())
            return std::nullopt;

        // The count goes up with each candidate, but only the first one's index is kept.
        if (*candidate && candidates++ == 0)
            first = effectAt (i);
    }

    // A sole candidate is accepted without comparing its parameters.
    if (candidates == 1)
        return first;

    std::optional<int> found;

    for (int i = 0; i < normal + input; ++i)
    {
        const auto effect = effectAt (i);

        if (isCandidate (effect).value_or (false) && readsValues (effect, values))
        {
            // A second effect with the same values makes the choice ambiguous, so neither is
            // returned.
            if (found.has_value())
                return std::nullopt;

            found = effect;
        }
    }

    return found;
}

void ReaperTrack::showWindow (int effect) const
{
    api.show (track, effect, 3);
}

// The effect's "fx_ident" text, read as a terminated string whatever REAPER wrote into the
// buffer; nothing when the call fails or the text is empty.
std::optional<juce::String> ReaperTrack::identity (int effect) const
{
    char buffer[identityBufferSize] = {};

    if (! api.namedConfig (track, effect, "fx_ident", buffer, identityBufferSize))
        return std::nullopt;

    // The bounded length keeps the read inside the buffer even if no terminator was written.
    const auto length = ::strnlen (buffer, identityBufferSize);

    if (length == 0)
        return std::nullopt;

    // Malformed text counts as read but empty, so it matches no non-empty title and does not stop
    // the search.
    if (! juce::CharPointer_UTF8::isValidString (buffer, (int) length))
        return juce::String();

    return juce::String::fromUTF8 (buffer, (int) length);
}

bool ReaperTrack::readsValues (int effect, const std::vector<float>& values) const
{
    // The negated comparison also rejects a NaN, which a plain "greater than" test would let
    // through. Position k is used as REAPER's parameter index, so values must be in that order; an
    // empty list matches any effect.
    for (size_t k = 0; k < values.size(); ++k)
        if (! (std::abs (api.parameter (track, effect, (int) k) - (double) values[k]) <= parameterTolerance))
            return false;

    return true;
}
} // namespace gratis
