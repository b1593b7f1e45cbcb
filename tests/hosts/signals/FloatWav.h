#pragma once
// 32-bit float WAV files, the format the host tests write and the one Ardour's exporter writes with
// "-b float". Only what the host tests need: no integer formats.

#include <string>
#include <vector>

namespace zela::hosts
{
    using Channels = std::vector<std::vector<float>>;

    /** Writes every channel at the given sample rate. Throws when the channels differ in length or
        the file cannot be written. */
    void writeFloatWav (const std::string& path, const Channels& channels, int sampleRate);

    /** Reads a float WAV (plain or extensible header). Throws std::runtime_error when the file is
        missing, truncated or not 32-bit float. */
    Channels readFloatWav (const std::string& path);
}
