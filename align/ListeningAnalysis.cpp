#include "ListeningAnalysis.h"

#include <algorithm>
#include <cmath>

namespace zela::align
{

double listeningLimitSeconds()
{
    return 15.0;
}

ListeningOutcome listenLikeTheAlignJob (AlignmentEstimator& estimator, const std::vector<float>& track,
                                        const std::vector<float>& reference, int band)
{
    const double sampleRate = estimator.getSampleRate();
    const int chunk = std::clamp ((int) std::lround (sampleRate * 0.005), 1, estimator.getTransformSize() / 2);
    const auto total = (long long) std::min (track.size(), reference.size());

    estimator.reset (band);
    long long consumed = 0;

    while (consumed < total)
    {
        const int count = (int) std::min<long long> (chunk, total - consumed);
        estimator.push (track.data() + consumed, reference.data() + consumed, count);
        consumed += count;

        if (estimator.acceptedSeconds() >= 2.0 || (double) consumed >= sampleRate * listeningLimitSeconds())
            break;
    }

    return { estimator.estimate(), estimator.acceptedSeconds() };
}

} // namespace zela::align
