#pragma once

#include "AlignResult.h"
#include "RadixTwoFft.h"

#include <complex>
#include <vector>

namespace zela::eval
{

/**
    The estimator as ZELA first shipped it, kept here only to compare against: every bin of the
    accumulated cross spectrum normalised to unit magnitude (a phase transform), the correlation
    interpolated four times, its largest peak within +/-10 ms refined by a parabola, confidence as
    peak to side lobe (quality 2 from 3, 1 from 1.8). It listens as the align job first did:
    5 ms at a time until two seconds of usable audio or fifteen seconds of audio.
*/
class FirstEstimator
{
public:
    explicit FirstEstimator (double sampleRate);

    /** Listens to a whole pair from its start and estimates. */
    AlignResult listen (const std::vector<float>& track, const std::vector<float>& reference, int band);

private:
    void push (const float* track, const float* reference, int count);
    void analyseFrame();
    AlignResult estimate();
    double acceptedSeconds() const { return (transformSize / 2) * (double) frames / sampleRate; }

    double sampleRate;
    int band = 0;
    int transformSize;
    int fill = 0, frames = 0;
    RadixTwoFft forward, interpolating;
    std::vector<float> trackFrame, referenceFrame, window;
    std::vector<std::complex<double>> trackSpectrum, referenceSpectrum, cross, correlation;
};

} // namespace zela::eval
