#pragma once

#include "AlignResult.h"
#include "EvaluationSet.h"
#include "SumLoss.h"

#include <map>
#include <string>
#include <vector>

namespace zela::eval
{

/** One estimator's answer for one pair, judged by what it leaves of the sum and against the delays. */
struct Judgement
{
    bool related = true;
    bool clear = false;            ///< the flat-weighted path has a clear peak and the pair is not ambiguous
    bool ambiguous = false;        ///< a bleeding source shares more coherent power than the track's own
    bool found = false;            ///< quality 1 or 2
    bool keepsTheSum = false;      ///< found, and the sum kept as the best delay and polarity keep it
    bool confidentlyWrong = false; ///< found, and the sum lost clearly beyond the best's
    double errorMs = 0.0;          ///< from the best delay for the sum
    double errorSamples = 0.0;     ///< the same, signed, in samples
    bool polarityRight = true;     ///< the best's polarity
    double flatErrorMs = 0.0;      ///< from the flat-weighted path's delay
    bool flatPolarityRight = true;
    double sigmaSamples = 0.0;
    double sigmaUs = 0.0;
    double boundSamples = 0.0;     ///< Cramer-Rao standard deviation, for broadband noise pairs only

    /** One line of text, read back by parse (for runs split into shards). */
    std::string toLine() const;
    static bool parse (const std::string& line, Judgement& j);
};

/** A result judged: its delay (before any phase stage: with one, the best delay moves) against
    the best delay and polarity for the sum and the flat-weighted one, and the final answer (with
    its stage) by what it keeps of the sum. */
Judgement judge (const EvaluationPair& pair, const SumMeasure* sum, const AlignResult& result, const AlignResult& answer,
                 double acceptedSeconds);

/** The figures of one category for one estimator. */
struct CategoryFigures
{
    int pairs = 0, clear = 0, clearFound = 0, ambiguous = 0, ambiguousFound = 0, found = 0;
    int keepingTheSum = 0, confidentlyWrong = 0, within = 0, flatWithin = 0, beyondThreeSigma = 0;
    double medianMs = 0.0, p90Ms = 0.0, rmsOverBound = 0.0, medianSigmaUs = 0.0;
};

/** Collects judgements per category and estimator and prints them side by side. */
class Scoreboard
{
public:
    void add (Category category, const std::string& estimator, const Judgement& judgement);

    CategoryFigures figures (Category category, const std::string& estimator) const;

    /** A Markdown table: one row per category, the estimators' figures side by side (old / new). */
    std::string table (const std::vector<std::string>& estimators) const;

    /** Every judgement, a line each ("category estimator judgement"), for merging shards. */
    std::string save() const;

    /** Adds the judgements of a saved text. */
    void load (const std::string& text);

private:
    std::map<std::pair<Category, std::string>, std::vector<Judgement>> judgements;
};

} // namespace zela::eval
