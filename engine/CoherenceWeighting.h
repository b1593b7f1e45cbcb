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
    int trustedBins = 0;
};

/**
    Turns accumulated spectra into two weighted cross spectra (bins 0 .. N/2 - 1) that keep each
    bin's phase. coherenceWeighted, which the estimator searches and refines, weights a bin by the
    band, by its coherence gamma^2 (corrected for the upward bias of few frames) and a little by its
    level: bins no more coherent than chance, or 40 dB below the band's loudest, get no vote, and
    every trusted bin counts nearly alike, so that the answer does not lean toward the loudest band
    where filters or echoes turn the phase. likelihoodWeighted uses the maximum-likelihood weight
    gamma^2 / (1 - gamma^2); the distance between the two lags tells how ambiguous the delay is.
    The standard error follows from the coherences for the coherence weights (the Cramer-Rao form).
*/
CoherenceWeights weighCrossSpectrum (const AccumulatedSpectra& spectra, BandEdges edges, double sampleRate,
                                     int transformSize, std::vector<std::complex<double>>& likelihoodWeighted,
                                     std::vector<std::complex<double>>& coherenceWeighted) noexcept;

} // namespace zela
