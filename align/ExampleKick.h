#pragma once

#include <vector>

namespace zela::align
{

/** A synthetic kick drum pattern: eighth notes at 120 BPM, each a pitch-dropping sine with a click. */
struct KickPattern
{
    double sampleRate = 48000.0;
    double seconds = 3.0;
};

/**
    The pattern as one microphone hears it: `lateBySamples` (fractional allowed) after the source,
    scaled by gain (negative for a microphone facing the other way). Computed from the closed-form
    waveform, so any delay is exact.
*/
std::vector<float> recordKick (const KickPattern& pattern, double lateBySamples, double gain);

} // namespace zela::align
