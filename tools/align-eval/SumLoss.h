#pragma once

#include "AlignResult.h"
#include "EvaluationSet.h"

#include <complex>
#include <map>
#include <string>
#include <vector>

namespace zela::eval
{

/**
    What a correction leaves of the sum of track and reference, against a perfect phase match:
    the track's own source alone (before bleed and noise) corrected by the result's delay,
    polarity and phase stage, added to the same source through the pair's exact path, at equal
    level. A perfect match adds the two magnitudes at every frequency.
*/
struct SumLoss
{
    double lostDb = 0.0;             ///< over the analysis band, weighted by the source's spectrum
    double worstDipDb = 0.0;         ///< the largest loss in a judged third octave of the band
    std::vector<double> thirdsDb;    ///< the loss in each third octave (judged or not)
};

/**
    The sum measure of one pair: its own source's spectrum, its path, and the best delay and
    polarity for the sum (no phase stage: searched over +/-10 ms in 1/16-sample steps, then
    refined), which decides which third octaves are judged: those holding at least 2 % of that
    best sum's energy in the band (third octaves of fewer than 4 bins merged upward).
*/
class SumMeasure
{
public:
    explicit SumMeasure (const EvaluationPair& pair);

    SumLoss lossOf (const AlignResult& result) const;

    /** The best delay and polarity alone, and their loss. */
    const AlignResult& best() const noexcept     { return bestResult; }
    const SumLoss& bestLoss() const noexcept     { return bestSum; }

    /** At most 0.2 dB more of the band's sum lost than with the best, and no judged third octave 1 dB deeper. */
    bool keepsTheSum (const AlignResult& result) const;

    /** More than 0.5 dB more lost than with the best, or a judged third octave more than 3 dB deeper. */
    bool isConfidentlyWrong (const AlignResult& result) const;

private:
    double crossAt (double lag) const;
    double deepestExtraDipDb (const SumLoss& loss) const;

    double rate = 48000.0;
    int transformSize = 8192;
    std::vector<double> weight;                   // per bin: band weight x the source's power
    std::vector<std::complex<double>> path;       // per bin: the path, normalised to its gain
    std::vector<int> thirdOf;                     // per bin: its third octave, -1 outside the band
    std::vector<bool> judged;                     // per third octave
    AlignResult bestResult;
    SumLoss bestSum;
};

/** Sum losses per category, with and without the phase stage, printed side by side. */
class SumLossBoard
{
public:
    /** One pair ALIGN found a match for: its loss with delay and polarity alone, and with the stage. */
    void add (Category category, const SumLoss& plain, const SumLoss& withPhase, bool stageSet);

    /** A pair ALIGN gave no match for (only counted: nothing is corrected). */
    void addUnmatched (Category category);

    /** A Markdown table, one row per category. */
    std::string table() const;

private:
    struct Row
    {
        std::vector<SumLoss> plain, withPhase;
        int stageSet = 0, unmatched = 0;
    };

    std::map<Category, Row> rows;
};

} // namespace zela::eval
