#pragma once

#include <vector>

namespace zela
{

/** The length of the audio path's crossfades: 20 ms, at least one sample. */
int fadeLengthFor (double sampleRate) noexcept;

/** The weight of the incoming signal at each step of a crossfade of `length` steps: a raised
    cosine rising from just above 0 to exactly 1. */
std::vector<float> raisedCosineFade (int length);

} // namespace zela
