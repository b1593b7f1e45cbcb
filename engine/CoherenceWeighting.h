#pragma once

#include "AccumulatedSpectra.h"
#include "BandWeighting.h"

#include <complex>
#include <vector>

namespace zela
{

/** Totals of a weighted cross spectrum that the estimator grades and reports with. */
struct CoherenceWeights
{
    double sum = 0.0;            ///< sum |a_j|: the correlation's peak if every phase agreed
    double sumOfSquares = 0.0;   ///< sum |a_j|^2: the spread of the correlation if the phases were random
    double sigmaSamples = 0.0;   ///< expected standard error of the peak's lag, in samples (0: no trusted bin)
    int trustedBins = 0;
};

/**
    Turns accumulated spectra into the weighted cross spectrum a_j (bins 0 .. N/2 - 1) whose
    correlation the estimator searches: each bin keeps its phase and is weighted by the band and
    by how much it can be trusted, gamma^2 / (1 - gamma^2), with the coherence gamma^2 corrected
    for the upward bias of few frames; bins no more coherent than chance get no vote.
    Those weights find the peak. The lag is then refined with gentler weights, the band times the
    coherence, so that every trusted bin's phase counts nearly alike and the answer does not lean
    toward the loudest band where filters or echoes turn the phase; the standard error follows
    from the coherences for these refining weights (the Cramer-Rao form).
*/
CoherenceWeights weighCrossSpectrum (const AccumulatedSpectra& spectra, BandEdges edges, double sampleRate,
                                     int transformSize, std::vector<std::complex<double>>& weighted,
                                     std::vector<std::complex<double>>& refining) noexcept;

} // namespace zela
