#pragma once

#include "AlignResult.h"
#include "AlignmentEstimator.h"

#include <optional>
#include <vector>

namespace zela::align
{

/** An estimate together with the usable audio it was made from. */
struct ListeningOutcome
{
    AlignResult result;
    double acceptedSeconds = 0.0;
    std::optional<double> startSeconds;   ///< where listening started in the files, when it started at all
};

/** The most audio a listen consumes, from where it starts: fifteen seconds. */
double listeningLimitSeconds();

/**
    Feeds two mono signals to the estimator from their first sample, as the plug-in's listening job
    does, until the estimator has decided or consumed its fifteen seconds, or the shorter signal
    ends. Then estimates.
*/
ListeningOutcome listenLikeTheAlignJob (AlignmentEstimator& estimator, const std::vector<float>& track,
                                        const std::vector<float>& reference, int band);

} // namespace zela::align
