#pragma once

#include "AlignResult.h"
#include "EvaluationSet.h"

#include <map>
#include <string>
#include <vector>

namespace zela::eval
{

/** One estimator's answer for one pair, judged against the pair's right answer. */
struct Judgement
{
    bool clear = false;          ///< the pair has a clear match to find
    bool found = false;          ///< quality 1 or 2
    double errorMs = 0.0;
    double errorSamples = 0.0;   ///< signed
    bool polarityRight = true;
    double sigmaSamples = 0.0;
    double sigmaUs = 0.0;        ///< the same in microseconds
    double boundSamples = 0.0;   ///< Cramer-Rao standard deviation, for broadband noise pairs only
    bool keepsTheSum = false;    ///< found outside 0.05 ms (or of the other polarity), yet the sum of track and reference loses at most 0.1 dB more than with the right answer
};

Judgement judge (const EvaluationPair& pair, const AlignResult& result, double acceptedSeconds);

/** The figures of one category for one estimator. */
struct CategoryFigures
{
    int pairs = 0, clear = 0, clearFound = 0, found = 0, within = 0, confidentlyWrong = 0, beyondThreeSigma = 0;
    int outsideKeepingTheSum = 0;   ///< found results not within 0.05 ms (or of the other polarity) that keep the sum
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

private:
    std::map<std::pair<Category, std::string>, std::vector<Judgement>> judgements;
};

} // namespace zela::eval
