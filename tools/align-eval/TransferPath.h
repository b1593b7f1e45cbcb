#pragma once

#include <complex>
#include <vector>

namespace zela::eval
{

/** One echo of a path: its extra delay after the direct sound, in samples, and its gain. */
struct Reflection
{
    double delaySamples = 0.0;
    double gain = 0.0;
};

/**
    What happens to a source between the track's microphone and the reference's: a delay (in
    samples, fractional), a polarity, a gain, a low-pass (air, distance, a cabinet's top), a
    high-pass (a thin bottom microphone, a cabinet's low cut) and a few early reflections.
*/
struct TransferPath
{
    double delaySamples = 0.0;
    bool inverted = false;
    double gain = 1.0;
    double lowPassHz = 0.0;   ///< 0: none
    int lowPassOrder = 1;     ///< 1 or 2 (Butterworth)
    double highPassHz = 0.0;  ///< 0: none
    int highPassOrder = 2;    ///< 1 or 2 (Butterworth)
    std::vector<Reflection> reflections;

    /** The path's exact frequency response at a frequency. */
    std::complex<double> response (double hz, double sampleRate) const;
};

/** The answer a magnitude-normalised estimator converges to for a path, with its own confidence. */
struct TrueAlignment
{
    double delaySamples = 0.0;
    bool inverted = false;
    double confidence = 0.0;   ///< peak to side lobe of the exact, band-weighted phase correlation
    bool clear = false;        ///< confidence at least 1.8 and the peak away from the window's edges
};

/**
    The lag at which Re sum W(f) H(f)/|H(f)| e^{+i 2 pi f tau} peaks within +/-10 ms, over the
    estimator's bins for a transform size, with the band weight of an analysis band.
*/
TrueAlignment trueAlignment (const TransferPath& path, int band, double sampleRate, int transformSize);

/** Passes a signal through a path (by one long transform; the signal is padded so nothing wraps). */
std::vector<float> applyPath (const std::vector<float>& signal, const TransferPath& path, double sampleRate);

} // namespace zela::eval
