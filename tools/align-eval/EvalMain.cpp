// zela-align-eval: builds the realistic evaluation set from real recordings and scores the
// alignment estimator on it, beside the estimator as ZELA first shipped it; with --phase, scores
// instead what the phase stage adds to the sum of track and reference. See docs/accuracy.md.

#include "AlignmentEstimator.h"
#include "EvaluationSet.h"
#include "ListeningAnalysis.h"
#include "FirstEstimator.h"
#include "Scoreboard.h"
#include "SumLoss.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <memory>

namespace
{
    using namespace zela::eval;

    struct Options
    {
        unsigned seed = 1;
        int pairs = 42;
        int unrelated = 120;
        double seconds = 15.0;
        bool verbose = false;
        bool phase = false;
        bool echoedBleed = true;
        int shard = 0, shards = 1;
        std::string saveTo;
        std::vector<std::string> merge;
        int firstCategory = 0, lastCategory = (int) Category::unrelated;
    };

    Options parse (int argc, char** argv)
    {
        Options options;

        for (int i = 1; i < argc; ++i)
        {
            const auto value = [&] { return i + 1 < argc ? argv[++i] : "0"; };

            if (std::strcmp (argv[i], "--seed") == 0)            options.seed = (unsigned) std::atoi (value());
            else if (std::strcmp (argv[i], "--pairs") == 0)      options.pairs = std::atoi (value());
            else if (std::strcmp (argv[i], "--unrelated") == 0)  options.unrelated = std::atoi (value());
            else if (std::strcmp (argv[i], "--seconds") == 0)    options.seconds = std::atof (value());
            else if (std::strcmp (argv[i], "--verbose") == 0)    options.verbose = true;
            else if (std::strcmp (argv[i], "--phase") == 0)      options.phase = true;
            else if (std::strcmp (argv[i], "--clean-bleed") == 0) options.echoedBleed = false;
            else if (std::strcmp (argv[i], "--save") == 0)     options.saveTo = value();
            else if (std::strcmp (argv[i], "--merge") == 0)
            {
                while (i + 1 < argc && argv[i + 1][0] != '-')
                    options.merge.push_back (argv[++i]);
            }
            else if (std::strcmp (argv[i], "--shard") == 0)
            {
                const auto shard = juce::String (value());
                options.shard = shard.upToFirstOccurrenceOf ("/", false, false).getIntValue();
                options.shards = std::max (1, shard.fromFirstOccurrenceOf ("/", false, false).getIntValue());
            }
            else if (std::strcmp (argv[i], "--categories") == 0)
            {
                const auto range = juce::String (value());
                options.firstCategory = range.upToFirstOccurrenceOf ("-", false, false).getIntValue();
                options.lastCategory = range.fromFirstOccurrenceOf ("-", false, false).getIntValue();
            }
            else
            {
                std::fprintf (stderr, "usage: zela-align-eval [--seed N] [--pairs N] [--unrelated N] [--seconds S] [--categories FIRST-LAST] [--phase] [--clean-bleed] [--shard I/N] [--save FILE] [--merge FILE...] [--verbose]\n");
                std::exit (2);
            }
        }

        return options;
    }

    /** One pair's judgement; `plain` is the result before the phase stage. */
    void printPair (const EvaluationPair& pair, const char* who, const zela::AlignResult& r, const zela::AlignResult& plain,
                    const Judgement& j, const SumMeasure* sum)
    {
        const auto& s = pair.spec;

        if (sum != nullptr)
        {
            const auto loss = sum->lossOf (r);
            std::printf ("%-16s #%-3d best for the sum %9.3f %s, lost %.2f dB (worst third %.2f); %s lost %.2f dB (worst third %.2f)\n",
                         categoryName (s.category), s.index, sum->best().delaySamples, sum->best().inverted ? "inv" : "   ",
                         sum->bestLoss().lostDb, sum->bestLoss().worstDipDb, who, loss.lostDb, loss.worstDipDb);
        }

        char stage[64] = "";

        if (r.phase.on)
            std::snprintf (stage, sizeof (stage), " stage %.0f Hz order %d from %.3f", r.phase.frequency, r.phase.order, plain.delaySamples);

        std::printf ("%-16s #%-3d %5.1f kHz band %d snr %2.0f bleed %3.0f%s | truth %9.3f %s conf %5.2f | %-9s %9.3f %s q%d conf %5.2f sigma %.3f"
                     "%s err %.4f ms (flat %.4f)%s%s reason %s\n",
                     categoryName (s.category), s.index, s.sampleRate / 1000.0, s.band, s.snrDb, s.bleedDb, pair.ambiguous ? " ambiguous" : "",
                     pair.truth.delaySamples, pair.truth.inverted ? "inv" : "   ", pair.truth.confidence,
                     who, r.delaySamples, r.inverted ? "inv" : "   ", r.quality, r.confidence, r.sigmaSamples, stage, j.errorMs, j.flatErrorMs,
                     j.keepsTheSum ? " keeps" : "", j.confidentlyWrong ? " WRONG" : "", zela::getReasonName (r.reason));
    }

    std::string readWhole (const std::string& path)
    {
        return juce::File (juce::File::getCurrentWorkingDirectory().getChildFile (path)).loadFileAsString().toStdString();
    }

    void printSums (const EvaluationPair& pair, const zela::AlignResult& r, const SumLoss& plain, const SumLoss& withPhase)
    {
        const auto& s = pair.spec;
        std::printf ("%-16s #%-3d %5.1f kHz band %d snr %2.0f bleed %3.0f hp %5.0f | stage %s %6.1f Hz order %d q %.2f at %9.3f %s"
                     " | lost %.2f -> %.2f dB, dip %.2f -> %.2f dB\n",
                     categoryName (s.category), s.index, s.sampleRate / 1000.0, s.band, s.snrDb, s.bleedDb, s.path.highPassHz,
                     r.phase.on ? "on " : "off", r.phase.frequency, r.phase.order, r.phase.q, r.delaySamples, r.inverted ? "inv" : "   ",
                     plain.lostDb, withPhase.lostDb, plain.worstDipDb, withPhase.worstDipDb);
    }

    /** With and without the phase stage, for a pair ALIGN matched (with the stage). */
    void scoreSums (SumLossBoard& sums, const EvaluationPair& pair, const zela::AlignResult& plain,
                    const zela::AlignResult& withPhase, bool verbose)
    {
        // A pair the stage lets ALIGN match is scored without it at the delay ALIGN did not offer.
        if (! (withPhase.found && withPhase.quality > 0))
        {
            sums.addUnmatched (pair.spec.category);
            return;
        }

        const SumMeasure sum (pair);
        const auto before = sum.lossOf (plain), after = sum.lossOf (withPhase);
        sums.add (pair.spec.category, before, after, withPhase.phase.on);

        if (verbose)
            printSums (pair, withPhase, before, after);
    }
}

int main (int argc, char** argv)
{
    const auto options = parse (argc, argv);

    if (! options.merge.empty())
    {
        Scoreboard merged;

        for (const auto& file : options.merge)
            merged.load (readWhole (file));

        std::printf ("Merged %zu runs. Figures: first / robust.\n\n%s", options.merge.size(), merged.table ({ "first", "robust" }).c_str());
        return 0;
    }

    const SourceLibrary library;

    if (const auto missing = library.missingRoles(); ! missing.empty())
    {
        std::fprintf (stderr, "zela-align-eval: no recordings for %s; run tools/align-eval/setup.sh\n", missing.front().c_str());
        return 2;
    }

    const EvaluationSet set (library, options.seed, options.seconds, options.echoedBleed);
    std::map<double, std::unique_ptr<zela::AlignmentEstimator>> estimators;
    Scoreboard board;
    SumLossBoard sums;

    for (int c = options.firstCategory; c <= options.lastCategory; ++c)
    {
        const auto category = (Category) c;
        const int count = category == Category::unrelated ? options.unrelated : options.pairs;

        for (int i = options.shard; i < count; i += options.shards)
        {
            const auto pair = set.make (category, i);
            auto& estimator = estimators[pair.spec.sampleRate];

            if (estimator == nullptr)
            {
                estimator = std::make_unique<zela::AlignmentEstimator>();
                estimator->prepare (pair.spec.sampleRate);
            }

            // The delay is judged without the phase stage: with it, the best delay moves.
            const auto robust = zela::align::listenLikeTheAlignJob (*estimator, pair.track, pair.reference, pair.spec.band);
            const auto plain = estimator->estimate();

            if (options.phase)
            {
                scoreSums (sums, pair, plain, robust.result, options.verbose);
                continue;
            }

            const auto first = FirstEstimator (pair.spec.sampleRate).listen (pair.track, pair.reference, pair.spec.band);
            const auto sum = pair.related ? std::make_unique<SumMeasure> (pair) : nullptr;
            const auto oldJudgement = judge (pair, sum.get(), first, first, 2.0);
            const auto newJudgement = judge (pair, sum.get(), plain, robust.result, robust.acceptedSeconds);
            board.add (category, "first", oldJudgement);
            board.add (category, "robust", newJudgement);

            if (options.verbose)
            {
                printPair (pair, "first", first, first, oldJudgement, sum.get());
                printPair (pair, "robust", robust.result, plain, newJudgement, sum.get());
            }
        }

        std::fprintf (stderr, "%s done\n", categoryName (category));
    }

    const char* bleedName = options.echoedBleed ? "bleed echoed" : "bleed on a clean delay";

    if (! options.saveTo.empty())
        juce::File::getCurrentWorkingDirectory().getChildFile (options.saveTo).replaceWithText (board.save());

    if (options.phase)
        std::printf ("Seed %u, %d pairs per category, %d unrelated, %.0f s each, %s.\n\n%s",
                     options.seed, options.pairs, options.unrelated, options.seconds, bleedName, sums.table().c_str());
    else
        std::printf ("Seed %u, %d pairs per category, %d unrelated, %.0f s each, %s. Figures: first / robust.\n\n%s",
                     options.seed, options.pairs, options.unrelated, options.seconds, bleedName, board.table ({ "first", "robust" }).c_str());
    return 0;
}
