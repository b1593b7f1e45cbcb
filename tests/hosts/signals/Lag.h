#pragma once
// The test signal, and where it shows up in a recording and how loud: the test's view of a delay line.

#include <cstddef>
#include <vector>

namespace zela::hosts
{
    struct Match
    {
        int lag = 0;        ///< samples by which the recording trails the source
        double gain = 0;    ///< the source's gain in the recording at that lag (negative: inverted)
    };

    /** Uniform white noise between -0.5 and 0.5, the same for the same seed. */
    std::vector<float> whiteNoise (unsigned seed, std::size_t length);

    /** The lag in [0, maxLag] at which the source correlates most strongly (by magnitude) with the
        recording, and the least-squares gain of the source there. */
    Match findSource (const std::vector<float>& recording, const std::vector<float>& source, int maxLag);
}
