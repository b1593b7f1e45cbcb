#pragma once

#include "AccumulatedSpectra.h"
#include "AlignResult.h"
#include "CoherenceWeighting.h"
#include "CorrelationPeak.h"
#include "DominanceWeights.h"
#include "PhaseFit.h"
#include "RadixTwoFft.h"

#include <complex>
#include <memory>
#include <vector>

namespace zela
{

struct AllPassSection;

/**
    Finds the delay and polarity that line a track up with a reference.

    Both signals arrive mono through push(), are cut into half-overlapping Hann-windowed frames
    (4096 samples, 8192 above 50 kHz), and every frame in which both are louder than about -50 dBFS
    RMS adds its cross and auto spectra to running sums, weighted by how far the track rises in it
    above its running level and against the reference's, above 500 Hz half octave by half octave
    (so that the track's own source counts more than the sources that bleed into it). estimate()
    weights every bin of the cross spectrum by the analysis band and by its coherence (so that
    bins that carry no common signal stop voting), reads the strongest peak of the four-times
    interpolated correlation within +/-10 ms (or the peak of the track's own source, where a
    source heard in both signals holds the strongest one), refines it on the continuous
    correlation, and grades it.

    The estimator also decides when it has heard enough, frame by frame, so that the answer never
    depends on how the audio was cut into blocks: from two seconds of usable audio it checks at
    every quarter second gathered and stops at a usable result (or at a capture that one linear
    path explains, see estimateWithPhase()); it stops in any case after fifteen seconds of audio.
    Samples pushed after that are ignored.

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

    /** Appends count samples of each signal, analysing every frame they complete, until finished. */
    void push (const float* track, const float* reference, int count) noexcept;

    /** True once the listen has decided or has consumed its fifteen seconds. */
    bool hasFinished() const noexcept;

    /** Seconds of usable audio gathered since the last reset (hop size x accepted frames). */
    double acceptedSeconds() const noexcept;

    /** Seconds of audio pushed (and not ignored) since the last reset. */
    double consumedSeconds() const noexcept;

    /** How far the listen has come, 0 .. 1: usable audio against two seconds (at most 0.9, as
        more may be needed), or the audio consumed against the fifteen-second limit, whichever is
        further. */
    double progress() const noexcept;

    /** The delay and polarity the accumulated frames point to; leaves the accumulation untouched.
        With band all, a track that is nearly all lows (a kick, a bass) gets a delay only where the
        lows band's own peak agrees with it, or else the band's peak within the 0.75 ms before the
        lows' own one (what a low-pass on the reference and the echoes after the direct sound delay
        the lows by; the lows' peak may be pinned more loosely for this than for a delay of its
        own), with its upper bins turned by that low-pass. A usable peak gives way to the track's
        own source's where another source, heard louder in the reference, holds it; where the
        track's level points to a second peak of the same polarity and the levels cannot tell which
        source is the track's, there is no clear match. Its sigmaSamples is the standard error
        against the delay that keeps the sum of track and reference best: the noise and the
        weightings' spread (or, where larger, how far that best delay moves between the capture's
        alternate seconds), and how far the whole capture's best delay for the sum lies from it. */
    AlignResult estimate() noexcept;

    /** estimate(), then the phase stage fitted with it (see PhaseFit): the final answer of a listen.
        A delay that estimate() does not offer only because the bins disagree on it (the phase
        turns across the band), or because the lows' own peak lies elsewhere (a cabinet turns the
        lows), is offered with the stage where the fitted stage makes the bins agree, unless the
        lows' peak, pinned well enough to place that search, rules the delay out; where no stage
        does, it is offered without one if it keeps the sum as closely as a right result does
        (see PhaseFit::keepsTheSum). A stage that would move the delay of a track that is not a
        source of the lows by more than 0.25 ms is not offered. Where the
        track's level points to a second peak beside the strongest, the strongest peak's delay is
        offered only with a stage that turns the track's level to point there too. A result that
        loses the sum of track and reference clearly against another delay and polarity of the
        window (see PhaseFit::losesTheSum) is no clear match, unless the track is a kick whose
        lows the reference hears later than its attack: there the window's best delay and polarity
        for the sum are offered, where the lows' own peak and the halves of the capture agree.
        A capture that one linear path explains (the band's mean coherence near 1: a clean copy
        through a filter) is offered the window's best delay and polarity for the sum wherever
        no result is, unless the delay may lie beyond the window or another source competes. */
    AlignResult estimateWithPhase() noexcept;

    /** The accumulated cross and auto spectra of the accepted frames. */
    const AccumulatedSpectra& getSpectra() const noexcept  { return spectra; }

    int getTransformSize() const noexcept   { return transformSize; }
    int getAcceptedFrames() const noexcept  { return frames; }
    int getBand() const noexcept            { return band; }
    double getSampleRate() const noexcept   { return sampleRate; }

    /** Usable audio after which a listen may decide, and the most audio a listen consumes. */
    static constexpr double secondsToGather = 2.0;
    static constexpr double secondsToConsumeAtMost = 15.0;

    /** True when a frame of frameSize samples with these energies (sums of squares) is loud enough
        to be analysed: both above about -50 dBFS RMS, and finite. */
    static bool bothAboveTheLevelFloor (double trackEnergy, double referenceEnergy, int frameSize) noexcept;

private:
    AlignResult delayAndPolarity() noexcept;
    AlignResult withThePhaseFitted() noexcept;
    AlignResult stagedNearBy (const AlignResult& result) noexcept;
    AlignResult takenToTheBestForTheSum (const AlignResult& usable, const AlignResult& otherwise) noexcept;
    AlignResult takenFromOnePath (const AlignResult& refused) noexcept;
    bool isOutdoneBeyondTheWindow (const CorrelationPeak& peak) const noexcept;
    void analyseFrame() noexcept;
    void decideAfterFrame() noexcept;
    void windowInto (const std::vector<float>& frame, std::vector<Complex>& spectrum) const noexcept;
    AlignResult estimateIn (int analysisBand) noexcept;
    AlignResult resultAt (const CorrelationPeak& peak) noexcept;
    double significanceOf (const CorrelationPeak& peak) const noexcept;
    void correlateInto (std::vector<Complex>& buffer, const RadixTwoFft& transform, double trackLevelExponent,
                        const AllPassSection* turn = nullptr) noexcept;
    double referenceGainDbAt (double lag, bool inverted) const noexcept;
    CorrelationPeak peakOfTheTracksOwnSource (const CorrelationPeak& strongest, int halfWidth) noexcept;
    AlignResult contested (const AlignResult& strongest) noexcept;
    bool explainsTheContest (const AlignResult& fitted) noexcept;
    bool isHeardLouderInTheReference (const CorrelationPeak& a, const CorrelationPeak& b, double byDb) const noexcept;
    double shareOfTrackInTheLows() const noexcept;
    bool pointToTheSameDelay (const AlignResult& a, const AlignResult& b) const noexcept;
    bool keepsTheLowsSum (const AlignResult& lows, const AlignResult& result) const noexcept;
    AlignResult confirmedThroughALowPass (const AlignResult& lows) noexcept;
    double earliestPlacedByTheLows (const AlignResult& lows) const noexcept;
    double latestPlacedByTheLows (const AlignResult& lows) const noexcept;
    bool isPlacedByTheLows (const AlignResult& lows, double lag) const noexcept;
    double movesWithWhatIsPlayed() noexcept;
    double standardError (double bound, double gridLag, double lag) const noexcept;
    double reportedError (double pinned, double lag) const noexcept;
    double agreementThrough (const AlignResult& result) noexcept;
    int searchHalfWidth() const noexcept;

    double sampleRate = 48000.0;
    int band = 0;
    int transformSize = 4096;
    int fill = 0;
    int frames = 0;
    long long consumed = 0;
    int framesAtLastCheck = 0;
    bool decided = false;
    std::unique_ptr<RadixTwoFft> forwardTransform;
    std::unique_ptr<RadixTwoFft> interpolatingTransform;
    std::vector<float> trackFrame, referenceFrame;
    std::vector<float> window;
    std::vector<Complex> trackSpectrum, referenceSpectrum;
    AccumulatedSpectra spectra;   // all accepted frames, each bin weighted by how much the track's own source dominates it

    // The same frames weighted as wholes, for the phase fit: the half octaves' weights swing too
    // far from frame to frame for its two halves to agree on a stage.
    AccumulatedSpectra wholeFrames, evenFrames, oddFrames;
    AccumulatedSpectra alternateSeconds[2];   // every other second of usable audio, and the seconds between
    DominanceWeights dominance;
    PhaseFit phaseFit;
    double lobeRipple = 0.0;          // how far noise lifts a lag of the last correlation (see rippleSpreads)
    int qualityIfThePhaseTurns = 0;   // of the last estimate, were the bins' disagreement on the lag not asked about
    int qualityIfALowPassTurns = 0;   // the same, with the spread of the weightings' lags asked about less
    AlignResult contestedResult;      // the last estimate's strongest peak, where the track's level contested it
    AlignResult strongestResult;      // the last estimate's strongest peak, whichever was offered
    AlignResult lowsResult;           // the last estimate's peak in the lows band, where the track is a source of the lows
    double lowsRmsFrequencyHz = 0.0;  // the lows band's RMS frequency there (see CoherenceWeights)
    std::vector<Complex> turned;
    WeightedSpectra weighted;
    CoherenceWeights weights;   // of the band weighed last
    std::vector<Complex> correlation, ownSourceCorrelation;
};

} // namespace zela
