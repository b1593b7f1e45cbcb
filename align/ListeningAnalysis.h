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
    Feeds two mono signals to the estimator the way the plug-in's listening job drains its capture:
    from the first sample, 5 ms at a time (never more than half a frame), stopping after the chunk
    in which two seconds of usable audio are gathered or fifteen seconds consumed, or at the end of
    the shorter signal. Then estimates.
*/
ListeningOutcome listenLikeTheAlignJob (AlignmentEstimator& estimator, const std::vector<float>& track,
                                        const std::vector<float>& reference, int band);

} // namespace zela::align
