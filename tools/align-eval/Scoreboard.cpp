#include "Scoreboard.h"

#include "SumLoss.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zela::eval
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double withinMs = 0.05, wrongMs = 0.25;

    // The right answer counts every bin of the band alike, also those the source hardly fills; a
    // result off it may still keep the sum of track and reference as well as it does, to within
    // this much.
    constexpr double sumKeptDb = 0.1;

    bool isWithin (const Judgement& j)
    {
        return j.errorMs <= withinMs && j.polarityRight;
    }

    bool keepsTheSumAsTheRightAnswerDoes (const EvaluationPair& pair, const AlignResult& result)
    {
        AlignResult rightAnswer;
        rightAnswer.found = true;
        rightAnswer.delaySamples = pair.truth.delaySamples;
        rightAnswer.inverted = pair.truth.inverted;
        return sumLoss (pair, result).lostDb <= sumLoss (pair, rightAnswer).lostDb + sumKeptDb;
    }

    double percentile (std::vector<double> values, double p)
    {
        if (values.empty())
            return 0.0;

        std::sort (values.begin(), values.end());
        return values[(size_t) std::min ((double) values.size() - 1.0, std::floor (p * (double) values.size()))];
    }

    /** The Cramer-Rao standard deviation for broadband noise with equal white room noise at both microphones. */
    double noiseBoundSamples (const PairSpec& spec, double seconds)
    {
        const double snr = std::pow (10.0, spec.snrDb / 10.0);
        const double information = snr * snr / (1.0 + 2.0 * snr);   // gamma^2 / (1 - gamma^2)
        const double low = 30.0, high = 0.45 * spec.sampleRate;
        const double integral = std::pow (2.0 * pi, 2.0) * (std::pow (high, 3.0) - std::pow (low, 3.0)) / 3.0 * information;
        return std::sqrt (1.0 / (2.0 * seconds * integral)) * spec.sampleRate;
    }

    std::string cell (double a, double b, const char* format)
    {
        char text[64];
        std::snprintf (text, sizeof text, format, a, b);
        return text;
    }
}

Judgement judge (const EvaluationPair& pair, const AlignResult& result, double acceptedSeconds)
{
    Judgement j;
    j.clear = pair.related && pair.truth.clear;
    j.found = result.found && result.quality > 0;
    j.errorSamples = result.delaySamples - pair.truth.delaySamples;
    j.errorMs = std::abs (j.errorSamples) * 1000.0 / pair.spec.sampleRate;
    j.polarityRight = result.inverted == pair.truth.inverted;
    j.sigmaSamples = result.sigmaSamples;
    j.sigmaUs = result.sigmaSamples * 1e6 / pair.spec.sampleRate;

    j.keepsTheSum = j.found && pair.related && ! isWithin (j) && keepsTheSumAsTheRightAnswerDoes (pair, result);

    if (pair.spec.category == Category::noise && acceptedSeconds > 0.0)
        j.boundSamples = noiseBoundSamples (pair.spec, acceptedSeconds);

    return j;
}

void Scoreboard::add (Category category, const std::string& estimator, const Judgement& judgement)
{
    judgements[{ category, estimator }].push_back (judgement);
}

CategoryFigures Scoreboard::figures (Category category, const std::string& estimator) const
{
    CategoryFigures f;
    const auto found = judgements.find ({ category, estimator });

    if (found == judgements.end())
        return f;

    std::vector<double> errors, sigmas;
    double squaredError = 0.0, squaredBound = 0.0;

    for (const auto& j : found->second)
    {
        ++f.pairs;
        f.clear += j.clear ? 1 : 0;
        f.clearFound += j.clear && j.found ? 1 : 0;

        if (! j.found)
            continue;

        ++f.found;

        if (category == Category::unrelated)
            continue;

        errors.push_back (j.errorMs);
        sigmas.push_back (j.sigmaUs);
        f.within += isWithin (j) ? 1 : 0;
        f.outsideKeepingTheSum += j.keepsTheSum ? 1 : 0;
        f.confidentlyWrong += j.errorMs > wrongMs || ! j.polarityRight ? 1 : 0;
        f.beyondThreeSigma += std::abs (j.errorSamples) > 3.0 * j.sigmaSamples ? 1 : 0;
        squaredError += j.errorSamples * j.errorSamples;
        squaredBound += j.boundSamples * j.boundSamples;
    }

    f.medianMs = percentile (errors, 0.5);
    f.p90Ms = percentile (errors, 0.9);
    f.medianSigmaUs = percentile (sigmas, 0.5);
    f.rmsOverBound = squaredBound > 0.0 ? std::sqrt (squaredError / squaredBound) : 0.0;
    return f;
}

std::string Scoreboard::table (const std::vector<std::string>& estimators) const
{
    const auto& a = estimators.front();
    const auto& b = estimators.back();
    std::string out = "| category | pairs (clear) | clear found % | median error ms | 90th pct error ms | found within 0.05 ms % "
                      "| confidently wrong | false positives | beyond 3 sigma % (new) | median sigma us (new) | RMS error / CRB sd (new) "
                      "| outside 0.05 ms, keeping the sum |\n"
                      "|---|---|---|---|---|---|---|---|---|---|---|---|\n";

    for (int c = 0; c <= (int) Category::unrelated; ++c)
    {
        const auto category = (Category) c;
        const auto fa = figures (category, a), fb = figures (category, b);

        if (fa.pairs == 0)
            continue;

        const auto share = [] (int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; };
        const bool negatives = category == Category::unrelated;

        out += std::string ("| ") + categoryName (category) + " | " + std::to_string (fa.pairs) + " (" + std::to_string (fa.clear) + ") | "
             + (negatives ? "" : cell (share (fa.clearFound, fa.clear), share (fb.clearFound, fb.clear), "%.0f / %.0f")) + " | "
             + (negatives ? "" : cell (fa.medianMs, fb.medianMs, "%.4f / %.4f")) + " | "
             + (negatives ? "" : cell (fa.p90Ms, fb.p90Ms, "%.3f / %.3f")) + " | "
             + (negatives ? "" : cell (share (fa.within, fa.found), share (fb.within, fb.found), "%.0f / %.0f")) + " | "
             + (negatives ? "" : cell (fa.confidentlyWrong, fb.confidentlyWrong, "%.0f / %.0f")) + " | "
             + (negatives ? cell (fa.found, fb.found, "%.0f / %.0f") : "") + " | "
             + (negatives ? "" : cell (share (fb.beyondThreeSigma, fb.found), 0.0, "%.1f")) + " | "
             + (negatives ? "" : cell (fb.medianSigmaUs, 0.0, "%.2f")) + " | "
             + (fb.rmsOverBound > 0.0 ? cell (fb.rmsOverBound, 0.0, "%.2f") : "") + " | "
             + (negatives ? "" : cell (fa.outsideKeepingTheSum, fa.found - fa.within, "%.0f of %.0f") + " / "
                                 + cell (fb.outsideKeepingTheSum, fb.found - fb.within, "%.0f of %.0f")) + " |\n";
    }

    return out;
}

} // namespace zela::eval
