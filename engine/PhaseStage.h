#pragma once

#include "AllPassSection.h"

#include <array>
#include <vector>

namespace zela
{

/**
    Turns the phase of one or two channels with an all-pass section, in place, adding no latency.

    A change made with setTarget() is brought in without a click: the new section first runs
    unheard from silence until its start has died away (at most 25 ms), then a 20 ms raised-cosine
    crossfade takes the output from the old section to the new. A change that arrives while the
    new section settles replaces it; one that arrives during the crossfade waits for its end (only
    the latest waits).

    While off and steady the samples are not touched: the output is the input, bit for bit.

    Not thread-safe: every call belongs to the audio thread. Nothing allocates outside prepare().
*/
class PhaseStage
{
public:
    /** Sizes the stage for a sample rate and 1 or 2 channels; the setting becomes off. */
    void prepare (double sampleRate, int numChannels);

    /** Queues a change that process() brings in as described above. */
    void setTarget (const PhaseSetting& setting) noexcept;

    /** Applies a setting at once, from silence, without a crossfade. */
    void setImmediately (const PhaseSetting& setting) noexcept;

    /** Silences the sections' memory, keeps the current setting, drops any change under way. */
    void clear() noexcept;

    /** Turns the first min(channels, numChannels) channels in place. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    const PhaseSetting& getCurrentSetting() const noexcept { return current.setting; }
    bool isChanging() const noexcept { return phase != Phase::steady; }

private:
    /** A setting, its section and the section's memory for each channel. */
    struct Voice
    {
        PhaseSetting setting;
        AllPassSection section;
        std::array<std::array<double, 2>, 2> memory {};
    };

    enum class Phase { steady, settling, fading };

    static constexpr int chunkLength = 256;   // frames of the incoming section held on the stack

    Voice voiceFor (const PhaseSetting& setting) const noexcept;
    void beginChange (const PhaseSetting& setting) noexcept;
    void finishFade() noexcept;
    void run (Voice& voice, float* const* channels, int numChannels, int offset, int numSamples) noexcept;
    void runWithIncoming (float* const* channels, int numChannels, int offset, int numSamples) noexcept;

    double sampleRate = 48000.0;
    int channelCount = 1;
    int longestSettling = 1200;
    int fadeLength = 960;
    std::vector<float> fadeGains;

    Voice current, incoming;
    Phase phase = Phase::steady;
    int settlingLeft = 0;
    int fadePosition = 0;
    PhaseSetting pending;
    bool changePending = false;
};

} // namespace zela
