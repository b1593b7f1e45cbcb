#pragma once

#include "PhaseSetting.h"

#include <complex>
#include <functional>
#include <vector>

namespace zela::testing
{

/** What a band-limited noise signal is made of. The same seed always gives the same noise. */
struct NoiseSpec
{
    double sampleRate = 48000.0;
    int length = 48000 * 3;
    double lowHz = 30.0;
    double highHz = 20000.0;
    unsigned seed = 1;
    double rms = 0.1;
    double rollOffHz = 0.0;   ///< when above 0, a second-order low-pass slope from here up
};

/** A filter's complex gain at a frequency in Hz. */
using FrequencyResponse = std::function<std::complex<double> (double hz)>;

/**
    Noise with a flat spectrum between lowHz and highHz (or one falling 12 dB per octave above rollOffHz), delayed by delaySamples (fractional and
    negative delays allowed). The delay is applied as a phase shift of the whole signal's spectrum, so
    a delayed copy is exact: noise (spec, d)[n] == noise (spec, 0)[n - d] for band-limited signals.
    A response, when given, filters the noise the same way (circularly, over the whole signal) before
    it is scaled to spec.rms.
*/
std::vector<float> bandNoise (const NoiseSpec& spec, double delaySamples = 0.0, const FrequencyResponse& response = {});

/**
    The delay at which the bins of band all, each counted alike, put the peak of a path's exact
    response (what a magnitude-normalised correlation converges to), refined from a lag near it.
*/
double evenlyWeightedDelay (const FrequencyResponse& path, double sampleRate, int transformSize, double nearLag);

/**
    The delay within +/-10 ms at which the sum of a source heard directly and through a path keeps
    the most of band all (either polarity): the lag of the largest |Re sum W(f) P(f) H(f) e^{+i 2 pi f tau}|,
    with P the source's power, on a quarter-sample grid, refined.
*/
double delayBestForTheSum (const FrequencyResponse& path, const std::function<double (double hz)>& sourcePower,
                           double sampleRate, int transformSize);

/** A signal's transform, padded with silence to a power of two. */
std::vector<std::complex<double>> paddedSpectrum (const std::vector<float>& signal);

/** A signal through a filter, by one transform of its padded spectrum (see paddedSpectrum). */
std::vector<float> filteredThrough (const std::vector<float>& signal, const FrequencyResponse& response, double sampleRate);

/** Adds b to a, sample by sample, scaled by gain. */
void mixInto (std::vector<float>& a, const std::vector<float>& b, float gain = 1.0f);

/** Multiplies every sample by gain. */
void scale (std::vector<float>& signal, float gain);

/** Shapes a signal into hits every `period` samples from `first` on (which may be negative): each
    rises in `riseSeconds` and decays with a time constant of `decaySamples`, over a floor. */
void shapeIntoHits (std::vector<float>& signal, double sampleRate, int first, int period, double decaySamples,
                    double floor, double riseSeconds);

/** Turns the signal's phase in place through the plug-in's phase stage set as given. */
void turnPhase (std::vector<float>& signal, const PhaseSetting& setting, double sampleRate);

} // namespace zela::testing
