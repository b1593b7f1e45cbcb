#include "AlignerRun.h"

#include "AlignedTrackWriter.h"
#include "AudioFiles.h"
#include "ListeningAnalysis.h"
#include "ListeningStart.h"
#include "OutputPlan.h"
#include "ResultText.h"
#include "ShownName.h"

#include <cmath>
#include <vector>

namespace zela::align
{
namespace
{
    constexpr int someTracksFailed = 1;
    constexpr int usageOrInputError = 2;

    /** Everything opened and checked before the first analysis. */
    struct OpenedInputs
    {
        std::optional<AudioInput> reference;
        std::vector<AudioInput> tracks;
        std::vector<std::string> destinations;
        juce::StringArray errors;
    };

    void openInputs (const AlignOptions& options, OpenedInputs& opened)
    {
        juce::String error;
        opened.reference = openAudioInput (options.reference, shownInText (options.reference), error);

        if (! opened.reference)
            opened.errors.add (error);

        for (const auto& name : options.tracks)
        {
            auto track = openAudioInput (name, shownInText (name), error);

            if (! track)
                opened.errors.add (error);
            else if (opened.reference && track->reader->sampleRate != opened.reference->reader->sampleRate)
                opened.errors.add ("'" + shownInText (name) + "' is at " + juce::String (track->reader->sampleRate) + " Hz but the reference '"
                                   + shownInText (options.reference) + "' is at " + juce::String (opened.reference->reader->sampleRate) + " Hz");
            else
                opened.tracks.push_back (std::move (*track));
        }
    }

    void planWriting (const AlignOptions& options, OpenedInputs& opened)
    {
        if (! options.writeDir)
            return;

        std::vector<FileIdentity> inputs { opened.reference->file->getIdentity() };

        for (const auto& track : opened.tracks)
            inputs.push_back (track.file->getIdentity());

        auto plan = planOutputs (*options.writeDir, options.tracks, inputs);
        opened.errors.addArray (plan.errors);
        opened.destinations = std::move (plan.destinations);
    }

    /** Listens from `start` as the plug-in's ALIGN does; with no start, there was no usable audio. */
    ListeningOutcome listenFrom (std::optional<juce::int64> start, AlignmentEstimator& estimator, juce::AudioFormatReader& track,
                                 juce::AudioFormatReader& reference, int band)
    {
        ListeningOutcome outcome;

        if (start)
        {
            const auto limit = (juce::int64) (reference.sampleRate * listeningLimitSeconds()) + 1;
            outcome = listenLikeTheAlignJob (estimator, readMono (track, limit, *start), readMono (reference, limit, *start), band);
            outcome.startSeconds = (double) *start / reference.sampleRate;
        }

        if (! isUsable (outcome.result) && outcome.acceptedSeconds == 0.0)
            outcome.result.reason = NoMatchReason::tooLittleAudio;

        return outcome;
    }
}

int runAligner (const AlignOptions& options, std::ostream& results, std::ostream& errors)
{
    OpenedInputs opened;
    openInputs (options, opened);

    if (opened.errors.isEmpty())
        planWriting (options, opened);

    if (! opened.errors.isEmpty())
    {
        for (const auto& error : opened.errors)
            errors << "zela-align: " << error << std::endl;

        return usageOrInputError;
    }

    auto& reference = *opened.reference->reader;
    AlignmentEstimator estimator;
    estimator.prepare (reference.sampleRate);
    std::optional<ListeningStart> musicStart;

    if (! options.startSeconds)
        musicStart.emplace (reference, estimator.getTransformSize());

    bool someFailed = false;

    for (size_t i = 0; i < opened.tracks.size(); ++i)
    {
        auto& track = opened.tracks[i];
        const auto& name = options.tracks[i];
        const auto start = options.startSeconds ? std::optional<juce::int64> (std::llround (*options.startSeconds * reference.sampleRate))
                                                : musicStart->find (*track.reader);
        const auto outcome = listenFrom (start, estimator, *track.reader, reference, options.band);
        const auto rate = reference.sampleRate;

        results << (options.json ? jsonLine (name, outcome, rate) : resultLine (name, outcome, rate)) << std::endl;

        if (juce::String error; options.writeDir && ! AlignedTrackWriter (track, outcome.result).writeTo (opened.destinations[i], error))
        {
            errors << "zela-align: cannot write '" << shownInText (opened.destinations[i]) << "': " << error << std::endl;
            someFailed = true;
        }
    }

    return someFailed ? someTracksFailed : 0;
}

} // namespace zela::align
