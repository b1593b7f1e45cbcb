#include "ListeningAnalysis.h"

#include <algorithm>
#include <limits>

namespace zela::align
{

double listeningLimitSeconds()
{
    return AlignmentEstimator::secondsToConsumeAtMost;
}

ListeningOutcome listenLikeTheAlignJob (AlignmentEstimator& estimator, const std::vector<float>& track,
                                        const std::vector<float>& reference, int band)
{
    // The estimator takes its stop decision frame by frame, so one push gives what any block size gives.
    const auto total = std::min (track.size(), reference.size());
    estimator.reset (band);
    estimator.push (track.data(), reference.data(), (int) std::min<size_t> (total, (size_t) std::numeric_limits<int>::max()));

    return { estimator.estimateWithPhase(), estimator.acceptedSeconds(), std::nullopt };
}

} // namespace zela::align
