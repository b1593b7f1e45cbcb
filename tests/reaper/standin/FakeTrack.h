#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace standin
{
/** One effect on a fake track, as REAPER's API reports it. */
struct FakeEffect
{
    std::string identity;                                           // its "fx_ident" text
    std::function<double (int)> parameter = [] (int) { return 0.0; }; // normalised value of parameter k
    bool identityFails = false;                                     // TrackFX_GetNamedConfigParm returns false
    bool identityUnterminated = false;                              // the text fills the whole buffer, no terminator
};

/**
    A REAPER track with a normal chain and an input chain of effects, reached through REAPER's
    API functions, which the stand-in hands out by name. It records the windows the functions
    are asked to show, and can report absurd counts or lack a function.
*/
class FakeTrack
{
public:
    std::vector<FakeEffect> chain, inputChain;
    std::optional<int> reportedCount, reportedInputCount;
    std::string missingFunction;                // looked up as null
    std::vector<std::pair<int, int>> shown;     // TrackFX_Show: effect index and show flag
    int largestBufferSize = 0;                  // passed to TrackFX_GetNamedConfigParm

    /** The API function of that name, as REAPER's function table answers; null when unknown. */
    void* function (const char* name) const;

    /** The effect at a REAPER index (input chain from inputChainBase on), or null. */
    const FakeEffect* effect (int index) const;
};
} // namespace standin
