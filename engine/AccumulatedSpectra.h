#pragma once

#include <complex>
#include <vector>

namespace zela
{

/**
    What the accepted frames of one analysis add up to, per bin k = 0 .. N/2: the cross spectrum
    sum conj(T) R and the two auto spectra sum |T|^2 and sum |R|^2, plus how evenly the frames
    carried their energy (for the number of frames that effectively count).
*/
struct AccumulatedSpectra
{
    std::vector<std::complex<double>> cross;
    std::vector<double> trackPower, referencePower;
    double frameWeightSum = 0.0;          ///< sum over frames of frame weight x sqrt(track energy x reference energy)
    double frameWeightSquaredSum = 0.0;   ///< the same, squared

    /** Sized for a transform size, all zero. */
    void prepare (int transformSize);

    /** Back to zero without reallocating. */
    void clear() noexcept;

    /** Adds one frame's spectra (bins 0 .. N/2) with a weight, and its energies. */
    void add (const std::vector<std::complex<double>>& track, const std::vector<std::complex<double>>& reference,
              double weight, double trackEnergy, double referenceEnergy) noexcept;

    /**
        Adds one frame's spectra (bins 0 .. N/2), each bin with its weight, and its energies with
        the whole frame's weight.
    */
    void add (const std::vector<std::complex<double>>& track, const std::vector<std::complex<double>>& reference,
              const std::vector<double>& binWeights, double frameWeight, double trackEnergy, double referenceEnergy) noexcept;

    /** Frames that count as independent: (sum w)^2 / sum w^2, 0 with none. Loud, sparse hits count as few. */
    double effectiveFrames() const noexcept;

private:
    template <typename WeightOfBin>
    void addWeighted (const std::vector<std::complex<double>>& track, const std::vector<std::complex<double>>& reference,
                      WeightOfBin weightOf, double frameWeight, double trackEnergy, double referenceEnergy) noexcept;
};

} // namespace zela
