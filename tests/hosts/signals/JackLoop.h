#pragma once
// Plays test noise through a plug-in running in a JACK host and records what comes back.

#include "FloatWav.h"

#include <string>
#include <vector>

namespace zela::hosts
{
    struct LoopPorts
    {
        std::vector<std::string> track, reference, result;   ///< full JACK port names
    };

    /** Plays independent noise into the track and the reference ports (every port of a group gets
        the same signal) for the given number of samples and records the result ports on the same
        sample clock, with room for the plug-in's latency. Returns one channel per result port,
        then the track's and the reference's noise. Throws std::runtime_error when JACK or a port
        is missing. */
    Channels playThroughJack (const LoopPorts& ports, int numSamples);
}
