#pragma once

#include "PhaseSetting.h"

namespace zela
{

/** The frequency range an alignment listens to. Stored by number, so the values never change. */
enum class AnalysisBand : int
{
    all = 0,       ///< 30 Hz to 0.45 x sample rate
    lows = 1,      ///< 30 Hz to 250 Hz
    midsHighs = 2  ///< 250 Hz to 0.45 x sample rate
};

/** What an alignment found. An all-zero record means that nothing was found. */
struct AlignResult
{
    bool found = false;
    double delaySamples = 0.0;  ///< samples to delay the track by; negative moves it earlier
    bool inverted = false;      ///< the track must be polarity-inverted
    int quality = 0;            ///< 0 no clear match, 1 usable, 2 clear
    double confidence = 0.0;    ///< peak-to-side-lobe ratio, 100 when there is no side lobe
    double sigmaSamples = 0.0;  ///< expected standard error of the delay: noise, and the bins' own lags' spread
    PhaseSetting phase;         ///< the phase stage that goes with the delay; off when it does not truly help
};

} // namespace zela
