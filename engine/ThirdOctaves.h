#pragma once

#include "BandWeighting.h"

#include <vector>

namespace zela
{

/**
    Numbers the bins 1 .. size - 1 of a spectrum by third octave around 1 kHz x 2^(i/3): only the
    third octaves centred within the band's edges (other bins get -1), each of fewer than 4 bins
    merged into the next one up. Returns how many groups there are.
*/
int numberThirdOctaves (std::vector<int>& thirdOfBin, BandEdges edges, double sampleRate, int transformSize) noexcept;

} // namespace zela
