#pragma once

#include "AccumulatedSpectra.h"
#include "BandWeighting.h"

#include <complex>
#include <vector>

namespace zela
{

/** Totals of the coherence-weighted cross spectrum that the estimator grades and reports with. */
struct CoherenceWeights
{
    double sum = 0.0;            ///< sum |a_j|: the correlation's peak if every phase agreed
    double sumOfSquares = 0.0;   ///< sum |a_j|^2: the spread of the correlation if the phases were random
    double sigmaSamples = 0.0;   ///< expected standard error of the peak's lag, in samples (0: no trusted bin)
    double lagNoiseSamples = 0.0;   ///< how far noise alone spreads the bins' own lags (see binLagSpread), in samples
    double rmsFrequencyHz = 0.0;    ///< the band's RMS frequency, each bin counted by what the two signals share there
    int trustedBins = 0;
};

/** The cross spectrum (bins 0 .. N/2 - 1) weighted three ways, each bin keeping its phase. */
struct WeightedSpectra
{
    std::vector<std::complex<double>> coherence;    ///< what the estimator searches and refines
    std::vector<std::complex<double>> likelihood;   ///< the maximum-likelihood weight gamma^2 / (1 - gamma^2)
    std::vector<std::complex<double>> flat;         ///< every trusted bin alike (the band's weight only)

    /** Sized for a transform size, all zero. */
    void prepare (int transformSize);

    /** Back to zero without reallocating. */
    void clear() noexcept;
};

/**
    Weighs the accumulated cross spectrum. Only trusted bins get a vote: bins more coherent than
    chance that hold more than what the Hann window leaks in from louder bins nearby. The coherence
    weights multiply the band's weight by the bin's coherence gamma^2 (corrected for the upward
    bias of few frames) and lean a little toward louder bins, so that every trusted bin counts
    nearly alike and the answer does not lean toward the loudest band where filters or echoes turn
    the phase. The likelihood and flat weights lean the other ways: toward the most coherent bins,
    and toward none; how far apart their lags lie tells how ambiguous the delay is. The standard
    error follows from the coherences for the coherence weights (the Cramer-Rao form); so does the
    spread of the bins' own lags that their noise alone would cause. The RMS frequency counts every
    bin of the band by the band's weight times the cross spectrum's magnitude with what chance
    adds to it taken away (for K frames E|G|^2 = |G|^2 + Gtt Grr / K): what the sum of track and
    reference gains from their match, bin by bin.
*/
CoherenceWeights weighCrossSpectrum (const AccumulatedSpectra& spectra, BandEdges edges, double sampleRate,
                                     int transformSize, WeightedSpectra& weighted) noexcept;

/**
    The band's coherence gamma^2, the bias of few frames taken away, averaged over the bins that
    hold anything (more than 100 dB under the band's loudest, as weighCrossSpectrum asks), each
    counted by the band's weight: 1 where the reference is the track through one linear path (a
    delay, a filter, an echo), less for the share that noise, sources heard through other paths,
    and frames offset by the delay take.
*/
double meanCoherence (const AccumulatedSpectra& spectra, BandEdges edges, double sampleRate, int transformSize) noexcept;

} // namespace zela
