#pragma once

#include "AlignResult.h"
#include "RadixTwoFft.h"

#include <complex>
#include <memory>
#include <vector>

namespace zela
{

/**
    Finds the delay and polarity that line a track up with a reference.

    Both signals arrive mono through push(), are cut into half-overlapping Hann-windowed frames
    (4096 samples, 8192 above 50 kHz), and every frame in which both are louder than about -50 dBFS
    RMS adds its cross spectrum to a running sum. estimate() weights that sum to the analysis band,
    normalises every bin to unit magnitude (a phase transform), and reads the strongest peak of the
    four-times interpolated cross-correlation within +/-10 ms.

    Not thread-safe. Everything is allocated in prepare(); push() and estimate() never allocate.
*/
class AlignmentEstimator
{
public:
    using Complex = std::complex<double>;

    /** Prepared for 48 kHz, band all. */
    AlignmentEstimator();

    /** Chooses the transform size for a sample rate and clears everything except the band. */
    void prepare (double sampleRate);

    /** Starts a new analysis in an `AnalysisBand`: drops the frames and the held samples. */
    void reset (int band) noexcept;

    /** Appends count samples of each signal, analysing every frame they complete. */
    void push (const float* track, const float* reference, int count) noexcept;

    /** Seconds of usable audio gathered since the last reset (hop size x accepted frames). */
    double acceptedSeconds() const noexcept;

    /** The delay and polarity the accumulated frames point to; leaves the accumulation untouched. */
    AlignResult estimate() noexcept;

    int getTransformSize() const noexcept   { return transformSize; }
    int getAcceptedFrames() const noexcept  { return frames; }
    int getBand() const noexcept            { return band; }
    double getSampleRate() const noexcept   { return sampleRate; }

private:
    void analyseFrame() noexcept;
    bool frameIsLoudEnough() const noexcept;
    void windowInto (const std::vector<float>& frame, std::vector<Complex>& spectrum) const noexcept;
    void accumulateCrossSpectrum() noexcept;
    void fillWeightedCorrelationSpectrum() noexcept;
    int searchHalfWidth() const noexcept;

    double sampleRate = 48000.0;
    int band = 0;
    int transformSize = 4096;
    int fill = 0;
    int frames = 0;
    std::unique_ptr<RadixTwoFft> forwardTransform;
    std::unique_ptr<RadixTwoFft> interpolatingTransform;
    std::vector<float> trackFrame, referenceFrame;
    std::vector<float> window;
    std::vector<Complex> trackSpectrum, referenceSpectrum;
    std::vector<Complex> crossSpectrum;
    std::vector<Complex> correlation;
};

} // namespace zela
