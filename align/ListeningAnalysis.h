#pragma once

#include "AlignResult.h"
#include "AlignmentEstimator.h"

#include <vector>

namespace zela::align
{

/** An estimate together with the usable audio it was made from. */
struct ListeningOutcome
{
    AlignResult result;
    double acceptedSeconds = 0.0;
};

/** The most audio a listen consumes: fifteen seconds. */
double listeningLimitSeconds();

/**
    Feeds two mono signals to the estimator from their first sample, as the plug-in's listening job
    does, until the estimator has decided or consumed its fifteen seconds, or the shorter signal
    ends. Then estimates.
*/
ListeningOutcome listenLikeTheAlignJob (AlignmentEstimator& estimator, const std::vector<float>& track,
                                        const std::vector<float>& reference, int band);

} // namespace zela::align
