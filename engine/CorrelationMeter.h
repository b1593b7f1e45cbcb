#pragma once

#include <array>
#include <atomic>

namespace zela
{

/**
    Live readouts comparing the corrected track with the reference: their correlation, and the
    sum gain, i.e. how much louder reference + corrected is than reference + dry, in dB.

    The three inputs must be aligned in time. The 300 ms one-pole smoothing runs a chunk of
    samples at a time, with the same result as running it sample by sample. Written by the audio thread only; the readings are
    independent atomics that any thread may read.
*/
class CorrelationMeter
{
public:
    /** Sets the 300 ms smoothing for a sample rate and clears everything. */
    void prepare (double sampleRate) noexcept;

    /** Zeroes the smoothed means and the readings. */
    void clear() noexcept;

    /** Updates the means over count samples (NaN/Inf count as 0), then the readings. */
    void process (const float* corrected, const float* dry, const float* reference, int count) noexcept;

    float getCorrelation() const noexcept { return correlation.load (std::memory_order_relaxed); }
    float getSumGainDb() const noexcept   { return sumGainDb.load (std::memory_order_relaxed); }
    bool hasReading() const noexcept      { return readingValid.load (std::memory_order_relaxed); }
    double getCoefficient() const noexcept { return coefficient; }

private:
    void publish (bool valid, double newCorrelation, double newSumGain) noexcept;

    static constexpr int chunkLength = 256;

    double coefficient = 0.0;
    std::array<double, chunkLength + 1> chunkDecay {};
    std::array<float, chunkLength> chunkWeights {};
    double meanReferenceCorrected = 0.0;
    double meanCorrectedSquared = 0.0;
    double meanReferenceSquared = 0.0;
    double meanCorrectedSumSquared = 0.0;
    double meanDrySumSquared = 0.0;
    std::atomic<float> correlation { 0.0f };
    std::atomic<float> sumGainDb { 0.0f };
    std::atomic<bool> readingValid { false };
};

} // namespace zela
