#pragma once

#include "ProcessorHarness.h"

#include <vector>

namespace zela::test
{

/** A track and a reference that lags it by `delay` samples (inverted when asked): band noise. */
struct Material
{
    Material (double delay, bool inverted, double seconds = 4.0, unsigned seed = 1, double sampleRate = 48000.0);

    std::vector<float> track, reference;
};

/** Plays material into a harness's processor in host blocks, as a host plays a song. */
class MaterialPlayer
{
public:
    MaterialPlayer (ProcessorHarness& harness, int hostBlock);
    ~MaterialPlayer();

    /** From now on the processor plays on a transport of the player's own, which runs from
        `position` (in samples) and moves on with every block, as a host's playing transport does. */
    void playOnTimeline (int64_t position);

    /** Plays the material from its start, 0.1 s at a time with the message thread running in
        between, until the alignment stops listening, `seconds` have played or the progress
        reaches `untilProgress`; then, unless stopped by the progress, lets the analysis thread
        take what was played and waits for the result. Plays faster than real time, but never
        more than a second ahead of the analysis thread (the capture ring holds four), so no
        sample is dropped however slowly that thread runs, as under the thread checker. Returns
        the samples played. */
    int play (const Material& material, double seconds = 4.0, float untilProgress = 2.0f);

    /** Runs the message thread until the alignment stops listening (thirty seconds at most), once
        everything it will take has been played: the last analysis of a long listen may take
        seconds on a busy machine. */
    void waitForTheResult();

    /** Processes samples start .. start + count of the material in host blocks; allocates
        nothing once a block of the host size has been processed. */
    void processRange (const Material& material, int start, int count);

private:
    /** Runs the message thread while the alignment listens and the analysis thread has more than
        `backlogAllowed` samples still to take (ten seconds at most). */
    void waitForTheAnalysisToCatchUp (int backlogAllowed);

    struct Transport : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override;
        int64_t position = 0;
    };

    ProcessorHarness& harness;
    const int hostBlock;
    juce::AudioBuffer<float> block;
    std::unique_ptr<Transport> transport;
};

} // namespace zela::test
