#include "AlignerRun.h"

#include "AlignedTrackWriter.h"
#include "AudioFiles.h"
#include "ListeningAnalysis.h"
#include "OutputPlan.h"
#include "ResultText.h"

#include <memory>
#include <vector>

namespace zela::align
{
namespace
{
    constexpr int usageOrInputError = 2;

    juce::File resolve (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    /** Everything opened and checked before the first analysis. */
    struct OpenedInputs
    {
        std::unique_ptr<juce::AudioFormatReader> reference;
        std::vector<std::unique_ptr<juce::AudioFormatReader>> tracks;
        juce::Array<juce::File> destinations;
    };

    bool openInputs (const AlignOptions& options, OpenedInputs& opened, juce::String& error)
    {
        opened.reference = openAudio (resolve (options.reference), options.reference, error);

        if (opened.reference == nullptr)
            return false;

        const double rate = opened.reference->sampleRate;

        for (const auto& name : options.tracks)
        {
            auto reader = openAudio (resolve (name), name, error);

            if (reader == nullptr)
                return false;

            if (reader->sampleRate != rate)
            {
                error = "'" + name + "' is at " + juce::String (reader->sampleRate) + " Hz but the reference '"
                      + options.reference + "' is at " + juce::String (rate) + " Hz";
                return false;
            }

            opened.tracks.push_back (std::move (reader));
        }

        return true;
    }

    bool planWriting (const AlignOptions& options, OpenedInputs& opened, juce::String& error)
    {
        if (! options.writeDir)
            return true;

        juce::Array<juce::File> trackFiles;

        for (const auto& name : options.tracks)
            trackFiles.add (resolve (name));

        const auto writeDir = resolve (*options.writeDir);
        auto plan = planOutputs (writeDir, trackFiles, resolve (options.reference));
        error = plan.error;

        if (error.isEmpty() && ! writeDir.createDirectory())
            error = "cannot create the write directory '" + *options.writeDir + "'";

        opened.destinations = plan.destinations;
        return error.isEmpty();
    }
}

int runAligner (const AlignOptions& options, std::ostream& results, std::ostream& errors)
{
    OpenedInputs opened;
    juce::String error;

    if (! openInputs (options, opened, error) || ! planWriting (options, opened, error))
    {
        errors << "zela-align: " << error << std::endl;
        return usageOrInputError;
    }

    const double rate = opened.reference->sampleRate;
    const auto limit = (juce::int64) (rate * listeningLimitSeconds()) + 1;
    const auto referenceMono = readMono (*opened.reference, limit);
    AlignmentEstimator estimator;
    estimator.prepare (rate);

    for (size_t i = 0; i < opened.tracks.size(); ++i)
    {
        auto& track = *opened.tracks[i];
        const auto& name = options.tracks[(int) i];
        const auto outcome = listenLikeTheAlignJob (estimator, readMono (track, limit), referenceMono, options.band);

        results << (options.json ? jsonLine (name, outcome, rate) : resultLine (name, outcome, rate)) << std::endl;

        if (options.writeDir && ! AlignedTrackWriter (track, outcome.result).writeTo (opened.destinations[(int) i], error))
        {
            errors << "zela-align: " << error << std::endl;
            return usageOrInputError;
        }
    }

    return 0;
}

} // namespace zela::align
