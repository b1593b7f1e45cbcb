#include "ThirdOctaves.h"

#include <cmath>

namespace zela
{
namespace
{
    // A third octave of fewer bins than this is merged into the next one up: its energy is too
    // coarse a sample of the band (at 48 kHz with 4096-point frames, every third octave below
    // about 150 Hz).
    constexpr int fewestBinsInAThird = 4;
}

int numberThirdOctaves (std::vector<int>& thirdOfBin, BandEdges edges, double sampleRate, int transformSize) noexcept
{
    int group = -1, binsInGroup = 0, lastThird = 0;
    const int lowest = (int) std::ceil (3.0 * std::log2 (edges.low / 1000.0) - 1e-9);
    const int highest = (int) std::floor (3.0 * std::log2 (edges.high / 1000.0) + 1e-9);

    for (size_t j = 1; j < thirdOfBin.size(); ++j)
    {
        const int third = (int) std::lround (3.0 * std::log2 ((double) j * sampleRate / transformSize / 1000.0));
        thirdOfBin[j] = -1;

        if (third < lowest || third > highest)
            continue;

        if (group < 0 || (binsInGroup >= fewestBinsInAThird && third != lastThird))
        {
            ++group;
            binsInGroup = 0;
        }

        thirdOfBin[j] = group;
        lastThird = third;
        ++binsInGroup;
    }

    return group + 1;
}

} // namespace zela
