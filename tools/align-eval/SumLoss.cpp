#include "SumLoss.h"

#include "AllPassSection.h"
#include "BandWeighting.h"
#include "RadixTwoFft.h"
#include "ThirdOctaves.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace zela::eval
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int transformOrder = 13;
    constexpr double searchSeconds = 0.01;
    constexpr double gridSteps = 16.0;            // per sample
    constexpr double carryingShare = 0.02;        // of the best sum's energy in the band
    constexpr double keptDb = 0.2, keptThirdDb = 1.0;     // keeps the sum
    constexpr double wrongDb = 0.5, wrongThirdDb = 3.0;   // confidently wrong

    /** The long-term power spectrum of a signal, bins 0 .. N/2 (Hann frames, half overlapping). */
    std::vector<double> powerSpectrum (const std::vector<float>& signal)
    {
        const RadixTwoFft transform (transformOrder);
        const int n = transform.getSize();
        std::vector<double> power ((size_t) n / 2 + 1, 0.0);
        std::vector<std::complex<double>> frame ((size_t) n);

        for (size_t start = 0; start + (size_t) n <= signal.size(); start += (size_t) n / 2)
        {
            for (int i = 0; i < n; ++i)
                frame[(size_t) i] = signal[start + (size_t) i] * (0.5 - 0.5 * std::cos (2.0 * pi * i / n));

            transform.forward (frame.data());

            for (size_t k = 0; k < power.size(); ++k)
                power[k] += std::norm (frame[k]);
        }

        return power;
    }

    double decibels (double ratio) { return 10.0 * std::log10 (ratio); }
}

SumMeasure::SumMeasure (const EvaluationPair& pair)
    : rate (pair.spec.sampleRate)
{
    const auto power = powerSpectrum (pair.ownSource.empty() ? pair.track : pair.ownSource);
    transformSize = (int) ((power.size() - 1) * 2);
    const auto edges = bandEdgesFor (pair.spec.band, rate);
    weight.assign (power.size(), 0.0);
    path.assign (power.size(), {});
    thirdOf.assign (power.size(), -1);
    const int thirds = numberThirdOctaves (thirdOf, edges, rate, transformSize);

    for (size_t k = 1; k < power.size(); ++k)
    {
        const double f = (double) k * rate / transformSize;
        weight[k] = bandWeight (f, edges, rate) * power[k];
        path[k] = pair.spec.path.response (f, rate) / pair.spec.path.gain;
    }

    // The best delay and polarity: the strongest cross term on a 1/16-sample grid, then refined.
    const double reach = searchSeconds * rate;
    double bestLag = 0.0, strongest = -1.0;

    for (double lag = -reach; lag <= reach; lag += 1.0 / gridSteps)
    {
        if (const double c = std::abs (crossAt (lag)); c > strongest)
        {
            strongest = c;
            bestLag = lag;
        }
    }

    const double golden = 0.5 * (std::sqrt (5.0) - 1.0);
    double low = bestLag - 1.0 / gridSteps, high = bestLag + 1.0 / gridSteps;

    for (int i = 0; i < 40; ++i)
    {
        const double a = high - golden * (high - low), b = low + golden * (high - low);

        if (std::abs (crossAt (a)) > std::abs (crossAt (b)))
            high = b;
        else
            low = a;
    }

    bestResult.found = true;
    bestResult.quality = 1;
    bestResult.delaySamples = 0.5 * (low + high);
    bestResult.inverted = crossAt (bestResult.delaySamples) < 0.0;
    judged.assign ((size_t) std::max (thirds, 0), true);

    // The third octaves that hold at least 2 % of the best sum's energy in the band.
    const auto sign = bestResult.inverted ? -1.0 : 1.0;
    std::vector<double> kept (judged.size(), 0.0);
    double total = 0.0;

    for (size_t k = 1; k < weight.size(); ++k)
    {
        if (thirdOf[k] < 0)
            continue;

        const auto corrected = sign * std::polar (1.0, -2.0 * pi * (double) k * bestResult.delaySamples / transformSize);
        const double e = weight[k] * std::norm (corrected + path[k]);
        kept[(size_t) thirdOf[k]] += e;
        total += e;
    }

    for (size_t g = 0; g < judged.size(); ++g)
        judged[g] = kept[g] >= carryingShare * total;

    bestSum = lossOf (bestResult);
}

// The cross term of the sum at a lag, polarity left out: sum w Re (H e^{+i w lag}).
double SumMeasure::crossAt (double lag) const
{
    double sum = 0.0;
    const auto turn = std::polar (1.0, 2.0 * pi * lag / transformSize);
    std::complex<double> rotation = turn;

    for (size_t k = 1; k < weight.size(); ++k, rotation *= turn)
        if (weight[k] > 0.0)
            sum += weight[k] * (path[k] * rotation).real();

    return sum;
}

SumLoss SumMeasure::lossOf (const AlignResult& result) const
{
    const auto stage = AllPassSection::design (result.phase, rate);
    const double sign = result.inverted ? -1.0 : 1.0;
    std::vector<double> perfectIn (judged.size(), 0.0), keptIn (judged.size(), 0.0);
    double perfect = 0.0, kept = 0.0;

    for (size_t k = 1; k < weight.size(); ++k)
    {
        if (weight[k] <= 0.0)
            continue;

        const double f = (double) k * rate / transformSize;
        const auto corrected = sign * stage.response (f, rate) * std::polar (1.0, -2.0 * pi * f * result.delaySamples / rate);
        const double p = weight[k] * std::pow (1.0 + std::abs (path[k]), 2.0);
        const double e = weight[k] * std::norm (corrected + path[k]);
        perfect += p;
        kept += e;

        if (thirdOf[k] >= 0)
        {
            perfectIn[(size_t) thirdOf[k]] += p;
            keptIn[(size_t) thirdOf[k]] += e;
        }
    }

    SumLoss loss;
    loss.lostDb = kept > 0.0 ? decibels (perfect / kept) : 0.0;
    loss.thirdsDb.assign (judged.size(), 0.0);

    for (size_t g = 0; g < judged.size(); ++g)
    {
        loss.thirdsDb[g] = keptIn[g] > 0.0 ? decibels (perfectIn[g] / keptIn[g]) : 100.0;

        if (judged[g])
            loss.worstDipDb = std::max (loss.worstDipDb, loss.thirdsDb[g]);
    }

    return loss;
}

double SumMeasure::deepestExtraDipDb (const SumLoss& loss) const
{
    double deepest = 0.0;

    for (size_t g = 0; g < judged.size(); ++g)
        if (judged[g])
            deepest = std::max (deepest, loss.thirdsDb[g] - bestSum.thirdsDb[g]);

    return deepest;
}

bool SumMeasure::keepsTheSum (const AlignResult& result) const
{
    const auto loss = lossOf (result);
    return loss.lostDb <= bestSum.lostDb + keptDb && deepestExtraDipDb (loss) <= keptThirdDb;
}

bool SumMeasure::isConfidentlyWrong (const AlignResult& result) const
{
    const auto loss = lossOf (result);
    return loss.lostDb > bestSum.lostDb + wrongDb || deepestExtraDipDb (loss) > wrongThirdDb;
}

void SumLossBoard::add (Category category, const SumLoss& plain, const SumLoss& withPhase, bool stageSet)
{
    auto& row = rows[category];
    row.plain.push_back (plain);
    row.withPhase.push_back (withPhase);
    row.stageSet += stageSet ? 1 : 0;
}

void SumLossBoard::addUnmatched (Category category)
{
    ++rows[category].unmatched;
}

std::string SumLossBoard::table() const
{
    const auto meanAndMax = [] (const std::vector<SumLoss>& losses, double SumLoss::*field)
    {
        double sum = 0.0, largest = 0.0;

        for (const auto& loss : losses)
        {
            sum += loss.*field;
            largest = std::max (largest, loss.*field);
        }

        char text[64];
        std::snprintf (text, sizeof text, "%.2f / %.2f", losses.empty() ? 0.0 : sum / (double) losses.size(), largest);
        return std::string (text);
    };

    std::string out = "| category | matched | stage set | sum lost, delay + polarity | with the stage | worst third-octave dip, delay + polarity | with the stage |\n"
                      "|---|---|---|---|---|---|---|\n";

    for (const auto& [category, row] : rows)
    {
        char line[512];
        std::snprintf (line, sizeof line, "| %s | %zu of %zu | %d | %s | %s | %s | %s |\n", categoryName (category),
                       row.plain.size(), row.plain.size() + (size_t) row.unmatched, row.stageSet,
                       meanAndMax (row.plain, &SumLoss::lostDb).c_str(), meanAndMax (row.withPhase, &SumLoss::lostDb).c_str(),
                       meanAndMax (row.plain, &SumLoss::worstDipDb).c_str(), meanAndMax (row.withPhase, &SumLoss::worstDipDb).c_str());
        out += line;
    }

    return out + "Figures in dB, mean / largest, over the pairs ALIGN matched.\n";
}

} // namespace zela::eval
