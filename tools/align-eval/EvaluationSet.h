#pragma once

#include "SourceLibrary.h"
#include "TransferPath.h"

#include <string>
#include <vector>

namespace zela::eval
{

/** The kinds of microphone pairs in the set; `unrelated` pairs have no match to find. */
enum class Category { kickInOut, snareTopBottom, overheadClose, bassDiAmp, roomClose, speech, noise, unrelated };

const char* categoryName (Category category);

/** How a pair was made, enough to print it or build it again. */
struct PairSpec
{
    Category category = Category::noise;
    int index = 0;            ///< within its category
    double sampleRate = 48000.0;
    int band = 0;             ///< `AnalysisBand` the pair is analysed with
    double snrDb = 30.0;      ///< room noise at each microphone, below the microphone's own signal
    double bleedDb = -20.0;   ///< other sources in the track, against the track's own source
    TransferPath path;        ///< the track's own source, from the track's microphone to the reference's
    TransferPath bleedPath;   ///< the bleeding sources, from the track's microphone to the reference's
    double sourceLowPassHz = 0.0;   ///< the own source low-passed before both microphones; 0: not
};

/** A track and a reference with the answer that is right for them. */
struct EvaluationPair
{
    PairSpec spec;
    std::vector<float> track, reference;
    std::vector<float> ownSource;   ///< the track's own source as the track's microphone hears it, alone
    bool related = true;
    bool ambiguous = false;         ///< the bleed shares more coherent power between the microphones than the own source
    TrueAlignment truth;
};

/**
    Builds the evaluation pairs from real recordings with a fixed seed: the same seed always
    gives the same pairs. Rates cycle through 44.1, 48 and 96 kHz and SNRs through 30, 20 and
    10 dB, so every category covers every combination; bleed lies between -30 and -10 dB. Half of
    the pairs get one to four more early reflections (-4 to -15 dB, 1 to 8 ms), a third a further
    microphone low-pass (2 to 12 kHz) or high-pass (40 to 200 Hz) where the category has none, and
    a quarter a source low-passed at 2 to 6 kHz before both microphones. Broadband noise stays a
    pure delay.

    The sources that bleed into both microphones reach the reference on a delay and low-pass of
    their own, with early reflections of the same kind as the track's own source (drawn apart:
    they stand elsewhere in the room), as a real room gives; without echoedBleed, on a clean path.
*/
class EvaluationSet
{
public:
    EvaluationSet (const SourceLibrary& library, unsigned seed, double seconds, bool echoedBleed);

    /** The pair of a category with an index (index 0 .. any). */
    EvaluationPair make (Category category, int index) const;

private:
    const SourceLibrary& library;
    unsigned seed;
    double seconds;
    bool echoedBleed;
};

} // namespace zela::eval
