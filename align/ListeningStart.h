#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>
#include <vector>

namespace zela::align
{

/**
    Where the music starts for the estimator: the first of its half-overlapping frames in which a
    track and the reference are both above its level floor. Listening from there is what the
    plug-in hears when ALIGN is pressed as the music starts.

    The reference's mono mix is measured hop by hop, once and only as far as some track needs it;
    each track is measured only as far as its start.
*/
class ListeningStart
{
public:
    /** frameSize is the estimator's frame (its transform size); frames start every half frame. */
    ListeningStart (juce::AudioFormatReader& reference, int frameSize);

    /** The first sample of the first frame where both are above the floor, or nothing. */
    std::optional<juce::int64> find (juce::AudioFormatReader& track);

private:
    /** Measures the reference up to the given hop; false when it ends before. */
    bool measureReferenceUpTo (size_t hopIndex);

    juce::AudioFormatReader& reference;
    int frameSize, hop;
    std::vector<double> referenceHopEnergies;   ///< sums of squares of each hop of the reference's mono mix
};

} // namespace zela::align
