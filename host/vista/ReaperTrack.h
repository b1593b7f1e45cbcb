#pragma once

#include "ReaperInterfaces.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace gratis
{
/** The REAPER track that holds the plug-in, reached through the API functions its host
    extension hands out. Used to find this instance among the track's effects. */
class ReaperTrack
{
public:
    /** The track, or nothing without a host extension, a track or any of the API functions. */
    static std::optional<ReaperTrack> of (reaper::IHostExtension* host);

    /** The effect index (input-chain effects at inputChainOffset + i) whose identity text
        contains title, ignoring case, and, when that leaves several or none, whose parameters
        read values within 0.0001. Nothing when an identity cannot be read or no single effect
        remains. */
    std::optional<int> findInstance (const juce::String& title, const std::vector<float>& values) const;

    /** Opens the effect's floating window. */
    void showWindow (int effect) const;

private:
    struct Functions
    {
        reaper::api::TrackFX_GetCount count;
        reaper::api::TrackFX_GetRecCount inputCount;
        reaper::api::TrackFX_GetNamedConfigParm namedConfig;
        reaper::api::TrackFX_GetParamNormalized parameter;
        reaper::api::TrackFX_Show show;
    };

    ReaperTrack (void* track, const Functions& functions);

    std::optional<juce::String> identity (int effect) const;
    bool readsValues (int effect, const std::vector<float>& values) const;

    void* track;
    Functions api;
};
} // namespace gratis
