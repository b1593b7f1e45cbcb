#include "SumLoss.h"

#include "AllPassSection.h"
#include "BandWeighting.h"
#include "RadixTwoFft.h"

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
    constexpr double quietestThirdOctave = 1e-2;   // of the loudest: bands 20 dB below it are not judged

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

SumLoss sumLoss (const EvaluationPair& pair, const AlignResult& result)
{
    const double rate = pair.spec.sampleRate;
    const auto power = powerSpectrum (pair.track);
    const auto n = (double) ((power.size() - 1) * 2);
    const auto edges = bandEdgesFor (pair.spec.band, rate);
    const auto stage = AllPassSection::design (result.phase, rate);
    const double sign = result.inverted ? -1.0 : 1.0;

    // Per bin: what a perfect match keeps and what the correction keeps, weighted.
    std::vector<double> perfect (power.size(), 0.0), kept (power.size(), 0.0);

    for (size_t k = 1; k < power.size(); ++k)
    {
        const double f = (double) k * rate / n;
        const double weight = bandWeight (f, edges, rate) * power[k];

        if (weight <= 0.0)
            continue;

        const auto path = pair.spec.path.response (f, rate) / pair.spec.path.gain;
        const auto corrected = sign * stage.response (f, rate) * std::polar (1.0, -2.0 * pi * f * result.delaySamples / rate);
        perfect[k] = weight * std::pow (1.0 + std::abs (path), 2.0);
        kept[k] = weight * std::norm (corrected + path);
    }

    const auto lossOver = [&] (double low, double high, double& perfectSum)
    {
        double keptSum = 0.0;
        perfectSum = 0.0;

        for (size_t k = 1; k < power.size(); ++k)
        {
            const double f = (double) k * rate / n;

            if (f >= low && f < high)
            {
                perfectSum += perfect[k];
                keptSum += kept[k];
            }
        }

        return keptSum > 0.0 ? decibels (perfectSum / keptSum) : 0.0;
    };

    SumLoss loss;
    double total = 0.0;
    loss.lostDb = lossOver (0.0, rate, total);

    // Third octaves around 1 kHz x 2^(i/3), from 25 Hz to the band's top.
    std::vector<std::pair<double, double>> thirds;   // loss, energy

    for (int i = -16; i <= 13; ++i)
    {
        const double centre = 1000.0 * std::pow (2.0, i / 3.0);

        if (centre < edges.low || centre > edges.high)
            continue;

        double energy = 0.0;
        const double dip = lossOver (centre / std::pow (2.0, 1.0 / 6.0), centre * std::pow (2.0, 1.0 / 6.0), energy);
        thirds.emplace_back (dip, energy);
    }

    double loudest = 0.0;
    for (const auto& third : thirds)
        loudest = std::max (loudest, third.second);

    for (const auto& [dip, energy] : thirds)
        if (energy >= quietestThirdOctave * loudest)
            loss.worstDipDb = std::max (loss.worstDipDb, dip);

    return loss;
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
