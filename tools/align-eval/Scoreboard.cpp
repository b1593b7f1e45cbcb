#include "Scoreboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace zela::eval
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double withinMs = 0.05;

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

    double share (int part, int whole)
    {
        return whole > 0 ? 100.0 * part / whole : 0.0;
    }
}

std::string Judgement::toLine() const
{
    char text[320];
    std::snprintf (text, sizeof text, "%d %d %d %d %d %d %.9g %.9g %d %.9g %d %.9g %.9g %.9g", related, clear, ambiguous, found,
                   keepsTheSum, confidentlyWrong, errorMs, errorSamples, polarityRight, flatErrorMs, flatPolarityRight,
                   sigmaSamples, sigmaUs, boundSamples);
    return text;
}

bool Judgement::parse (const std::string& line, Judgement& j)
{
    std::istringstream in (line);
    return (bool) (in >> j.related >> j.clear >> j.ambiguous >> j.found >> j.keepsTheSum >> j.confidentlyWrong >> j.errorMs
                      >> j.errorSamples >> j.polarityRight >> j.flatErrorMs >> j.flatPolarityRight >> j.sigmaSamples >> j.sigmaUs
                      >> j.boundSamples);
}

Judgement judge (const EvaluationPair& pair, const SumMeasure* sum, const AlignResult& result, const AlignResult& answer,
                 double acceptedSeconds)
{
    Judgement j;
    j.related = pair.related;
    j.ambiguous = pair.related && pair.ambiguous;
    j.clear = pair.related && pair.truth.clear && ! pair.ambiguous;
    j.found = answer.found && answer.quality > 0;
    j.flatErrorMs = std::abs (result.delaySamples - pair.truth.delaySamples) * 1000.0 / pair.spec.sampleRate;
    j.flatPolarityRight = result.inverted == pair.truth.inverted;
    j.sigmaSamples = result.sigmaSamples;
    j.sigmaUs = result.sigmaSamples * 1e6 / pair.spec.sampleRate;

    if (sum != nullptr)
    {
        j.errorSamples = result.delaySamples - sum->best().delaySamples;
        j.errorMs = std::abs (j.errorSamples) * 1000.0 / pair.spec.sampleRate;
        j.polarityRight = result.inverted == sum->best().inverted;
        j.keepsTheSum = j.found && sum->keepsTheSum (answer);
        j.confidentlyWrong = j.found && sum->isConfidentlyWrong (answer);
    }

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
        f.ambiguous += j.ambiguous ? 1 : 0;
        f.ambiguousFound += j.ambiguous && j.found ? 1 : 0;

        if (! j.found)
            continue;

        ++f.found;

        if (! j.related)
            continue;

        errors.push_back (j.errorMs);
        sigmas.push_back (j.sigmaUs);
        f.keepingTheSum += j.keepsTheSum ? 1 : 0;
        f.confidentlyWrong += j.confidentlyWrong ? 1 : 0;
        f.within += j.errorMs <= withinMs && j.polarityRight ? 1 : 0;
        f.flatWithin += j.flatErrorMs <= withinMs && j.flatPolarityRight ? 1 : 0;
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
    std::string out = "| category | pairs (clear, ambiguous) | clear found % | ambiguous found | found | usable keeping the sum % "
                      "| confidently wrong | false positives | within 0.05 ms of the best % | within 0.05 ms, flat-weighted % "
                      "| beyond 3 sigma % | median sigma us | RMS error / CRB sd |\n"
                      "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";

    for (int c = 0; c <= (int) Category::unrelated; ++c)
    {
        const auto category = (Category) c;
        const auto fa = figures (category, a), fb = figures (category, b);

        if (fa.pairs == 0)
            continue;

        const bool negatives = category == Category::unrelated;
        const auto pair = [&] (int x, int y, const char* format) { return negatives ? std::string() : cell (x, y, format); };
        const auto shares = [&] (int x, int xs, int y, int ys) { return negatives ? std::string() : cell (share (x, xs), share (y, ys), "%.0f / %.0f"); };

        out += std::string ("| ") + categoryName (category) + " | " + std::to_string (fa.pairs) + " (" + std::to_string (fa.clear) + ", "
             + std::to_string (fa.ambiguous) + ") | "
             + shares (fa.clearFound, fa.clear, fb.clearFound, fb.clear) + " | "
             + pair (fa.ambiguousFound, fb.ambiguousFound, "%.0f / %.0f") + " | "
             + cell (fa.found, fb.found, "%.0f / %.0f") + " | "
             + shares (fa.keepingTheSum, fa.found, fb.keepingTheSum, fb.found) + " | "
             + pair (fa.confidentlyWrong, fb.confidentlyWrong, "%.0f / %.0f") + " | "
             + (negatives ? cell (fa.found, fb.found, "%.0f / %.0f") : "") + " | "
             + shares (fa.within, fa.found, fb.within, fb.found) + " | "
             + shares (fa.flatWithin, fa.found, fb.flatWithin, fb.found) + " | "
             + (negatives ? "" : cell (share (fa.beyondThreeSigma, fa.found), share (fb.beyondThreeSigma, fb.found), "%.1f / %.1f")) + " | "
             + (negatives ? "" : cell (fa.medianSigmaUs, fb.medianSigmaUs, "%.2f / %.2f")) + " | "
             + (fb.rmsOverBound > 0.0 ? cell (fa.rmsOverBound, fb.rmsOverBound, "%.2f / %.2f") : "") + " |\n";
    }

    return out;
}

std::string Scoreboard::save() const
{
    std::string out;

    for (const auto& [key, list] : judgements)
        for (const auto& j : list)
            out += std::to_string ((int) key.first) + " " + key.second + " " + j.toLine() + "\n";

    return out;
}

void Scoreboard::load (const std::string& text)
{
    std::istringstream in (text);
    std::string line;

    while (std::getline (in, line))
    {
        std::istringstream fields (line);
        int category = 0;
        std::string estimator, rest;
        Judgement j;

        if (fields >> category >> estimator && std::getline (fields, rest) && Judgement::parse (rest, j))
            add ((Category) category, estimator, j);
    }
}

} // namespace zela::eval
