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

/** Why an alignment gave no usable result. Stored by number, so the values never change. */
enum class NoMatchReason : int
{
    none = 0,            ///< a usable result, or nothing has been analysed yet
    tooLittleAudio = 1,  ///< the two signals were never loud enough together
    noPeak = 2,          ///< no lag stands out from the others
    atEdge = 3,          ///< the best lag lies on the window's edge: the delay may be beyond it
    sourcesCompete = 4,  ///< another source is louder in the reference and points elsewhere
    phaseTurns = 5,      ///< the two signals' phase turns with frequency: no one delay fits the band
    noReference = 6,     ///< nothing to listen to: no sidechain signal and no linked reference
    referenceLeft = 7    ///< the linked reference left the group during the listen
};

/** The reason's stable name, as `zela-align --json` writes it ("" for none). */
inline const char* getReasonName (NoMatchReason reason) noexcept
{
    switch (reason)
    {
        case NoMatchReason::tooLittleAudio: return "tooLittleAudio";
        case NoMatchReason::noPeak:         return "noPeak";
        case NoMatchReason::atEdge:         return "atEdge";
        case NoMatchReason::sourcesCompete: return "sourcesCompete";
        case NoMatchReason::phaseTurns:     return "phaseTurns";
        case NoMatchReason::noReference:    return "noReference";
        case NoMatchReason::referenceLeft:  return "referenceLeft";
        case NoMatchReason::none:           break;
    }
    return "";
}

/** What an alignment found. An all-zero record means that nothing was found. */
struct AlignResult
{
    bool found = false;
    double delaySamples = 0.0;  ///< samples to delay the track by; negative moves it earlier
    bool inverted = false;      ///< the track must be polarity-inverted
    int quality = 0;            ///< 0 no clear match, 1 usable, 2 clear
    double confidence = 0.0;    ///< peak-to-side-lobe ratio, 100 when there is no side lobe
    double sigmaSamples = 0.0;  ///< expected standard error of the delay against the sum's best (see AlignmentEstimator::estimate)
    PhaseSetting phase;         ///< the phase stage that goes with the delay; off when it does not truly help
    NoMatchReason reason = NoMatchReason::none;  ///< why quality is 0; none when it is not
};

} // namespace zela
