#pragma once

#include "AlignResult.h"
#include "EvaluationSet.h"

#include <map>
#include <string>
#include <vector>

namespace zela::eval
{

/**
    What a correction leaves of the sum of track and reference, against a perfect phase match:
    the track's own source corrected by the result's delay, polarity and phase stage, added to
    the same source through the pair's path, at equal level. A perfect match adds the two
    magnitudes at every frequency.
*/
struct SumLoss
{
    double lostDb = 0.0;       ///< over the analysis band, weighted by the track's spectrum
    double worstDipDb = 0.0;   ///< the largest loss in a third octave of the band
};

/** The loss of a result on a pair (the track's long-term spectrum stands for the source's). */
SumLoss sumLoss (const EvaluationPair& pair, const AlignResult& result);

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
