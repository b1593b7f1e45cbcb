#pragma once

#include <complex>
#include <vector>

namespace zela
{

/**
    How much each bin of an analysed frame counts, by how much the track's own source dominates it.

    The track's own source is close to the track's microphone: its hits raise the track's level
    above its running value, and they raise it more than the reference's. A source that bleeds into
    the track (a hi-hat, a snare) rises more in the reference. A whole frame counts by the track's
    rise, squared, times the rise of the track's level against the reference's. Above 500 Hz each
    half octave counts instead by the rise of its own level ratio, to the fourth power: a hi-hat
    that bleeds into a sustained source's microphone owns the top octaves in its frames, while the
    frame as a whole still belongs to the sustained source. Below 500 Hz a half octave holds too few
    bins for one frame's level ratio to mean much, and the sources of the lows (kicks, basses) are
    told from their bleed by their hits: there the frame's weight holds.

    Every buffer is allocated in prepare(); weigh() never allocates.
*/
class DominanceWeights
{
public:
    using Complex = std::complex<double>;

    /** Sized for a transform size (bins 0 .. N/2) at a sample rate; reset. */
    void prepare (double sampleRate, int transformSize);

    /** Forgets the running levels. */
    void reset() noexcept;

    /**
        Weighs one frame from its spectra (bins 0 .. N/2 are read) and its energies, which must be
        positive and finite, and updates the running levels. Returns the whole frame's weight.
    */
    double weigh (const std::vector<Complex>& track, const std::vector<Complex>& reference,
                  double trackEnergy, double referenceEnergy) noexcept;

    /** Each bin's weight for the last frame weighed. */
    const std::vector<double>& binWeights() const noexcept   { return weights; }

private:
    std::vector<int> bandOfBin;            // -1 below the bands
    std::vector<double> bandTrack, bandReference, runningBandRatio, bandWeight;
    std::vector<double> weights;
    double runningTrackEnergy = 0.0;
    double runningLevelRatio = 0.0;   // of the track's level against the reference's
};

} // namespace zela
