/*
 * Computes how long a crossfade lasts and its gain per sample.
 */
#include "RaisedCosineFade.h"

#include <algorithm>
#include <cmath>

namespace zela
{

int fadeLengthFor (double sampleRate) noexcept
{
    return std::max (1, (int) std::lround (sampleRate * 0.02));
}

std::vector<float> raisedCosineFade (int length)
{
    constexpr double pi = 3.14159265358979323846;
    std::vector<float> gains ((size_t) length);

    // Counting from step + 1 ends on 1: length 4 gives about 0.15, 0.5, 0.85, 1.
    for (int step = 0; step < length; ++step)
        gains[(size_t) step] = (float) (0.5 - 0.5 * std::cos ((step + 1) * pi / length));

    return gains;
}

} // namespace zela
