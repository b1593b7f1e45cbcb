#include "AlignmentEstimator.h"

#include "BandWeighting.h"
#include "CoherenceWeighting.h"
#include "CorrelationPeak.h"
#include "FrameOverlap.h"
#include "AllPassSection.h"
#include "LagRefinement.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double levelFloor = 1e-5;        // mean square, about -50 dBFS RMS
    constexpr double minimumSeconds = 0.5;
    constexpr double searchSeconds = 0.01;
    constexpr double checkEverySeconds = 0.25;
    constexpr int interpolation = 4;

    // The correlation's peak against the spread random phases would give it. A perfect match
    // reaches sqrt (2 x bins that count). With random phases each lag is about Gaussian, and the
    // window holds about 2 x bandwidth x 20 ms independent lags (some 860 with band all at 48 kHz):
    // the largest of them passes s spreads with a probability of about 2 M Q(s), 2e-6 per estimate
    // at s = 6, 1e-12 at 8. Real unrelated material is not random-phase (two takes of one part, two
    // instruments of one beat share a rhythm and a key): 8 keeps such pairs out. A narrow band has
    // too few bins to reach 8 at all, so there half of a perfect match's significance is asked (the
    // peak/side-lobe test still applies).
    constexpr double usableSignificance = 8.0;
    constexpr double clearSignificance = 10.0;
    constexpr double shareOfPerfect = 0.5;

    // Noise strays every lag by that spread, and on a broad peak (a kick's lows) it leaves ripples
    // on the flanks: a maximum of the same sign that rises from the valley before it by less than
    // three spreads (which noise alone passes at about one lag in a thousand) belongs to the peak's
    // own lobe, and is no side lobe to grade the peak against.
    constexpr double rippleSpreads = 3.0;

    // The listener hears the sum of track and reference. A delay off by d loses the sum about
    // (10 / ln 10) (pi f d)^2 dB, with f the band's RMS frequency counted by what the two signals
    // share (see CoherenceWeights); a delay known to a standard error sigma loses that on average.
    // A usable delay must cost the sum at most this much: for speech (f about 1.5 kHz) a standard
    // error of about 32 us, for a broadband snare about half that, for a kick's lows a good part
    // of a millisecond. It lies well under the smallest change of level a listener hears (about
    // half a decibel).
    constexpr double largestSumLossDb = 0.1;

    // Where the trusted bins, counted alike, agree on the lag by less than this, the phase turns
    // across the band (a cabinet, a filter, several sources): which delay and which polarity are
    // "right" depends on the weighting, so none is offered.
    constexpr double leastAgreement = 0.6;

    // A track with this share of its power in the lows band is taken to be a source of the lows,
    // whose delay the lows' own peak must confirm, to within this much (or as closely as the lows'
    // sum needs: see keepsTheLowsSum). Measured with the frames' weights at the end of a listen,
    // kick drums hold 0.87 to 0.998 of their power there; snares, basses and a snare under an
    // overhead up to 0.90 (more at a listen's first checks, so many of those are checked too). The
    // lows' peak of a right kick result lies within 0.1 ms of it, a hi-hat's or a snare's 0.5 to
    // 3.6 ms away (the figures are in docs/accuracy.md).
    constexpr double ownSourceLowsShare = 0.85;
    constexpr double sameDelaySeconds = 0.25e-3;

    // A track with this share of its power in the lows band is so nearly all lows that its sum is
    // its lows' (a kick drum). A bass keeps more of its power in its harmonics, and the lows it
    // shares with the reference are a kick's bleed as much as its own. The kicks and basses that
    // set the value are in docs/accuracy.md.
    constexpr double lowsCarryTheSumShare = 0.93;

    // A low-pass on the reference of such a source (a kick's outside microphone) turns the phase of
    // the bins above its corner and delays the lows by its group delay; echoes a few milliseconds
    // after the direct sound delay the lows' peak further. A delay whose bins disagree only so far
    // is offered where the lows' own peak, of the same polarity, lies up to this much after it
    // (a second-order low-pass at 200 Hz delays the lows by about 0.6 ms).
    constexpr double lowsLagSeconds = 0.75e-3;
    constexpr double lowsLagStraySeconds = 0.1e-3;   // how far the lows' own peak may lie too early

    // The track's own source is the loudest thing in the track, while a source that bleeds into
    // both microphones (a hi-hat, a snare) is heard louder in the reference and can take the
    // correlation's strongest peak with the many bins it shares. Weighted also by the square root
    // of the track's power, the correlation follows the track's own source: where its peak lies
    // further than the above from the strongest one, the sharp correlation's peak of the same
    // polarity within this reach of it is taken instead, if the bins that agree with the strongest
    // peak are heard louder in the reference (against the track) than those that agree with it,
    // by this much. The last test keeps a filter that delays the lows (a cabinet, an all-pass)
    // from passing for a second source: its bins keep their level.
    constexpr double ownSourceLevelExponent = 0.5;
    constexpr double ownSourceReachSeconds = 0.5e-3;
    constexpr double agreesWithALag = 0.98;   // cos of the bin's phase from the lag's
    constexpr double louderInTheReferenceDb = 1.0;

    // Where the track's level points to no other peak, the next strongest peak is taken if the
    // strongest one's bins are heard this much louder in the reference than its bins.
    constexpr double muchLouderInTheReferenceDb = 3.0;

    // A capture this coherent, over the band's bins, is the track heard through one linear path:
    // no noise and no other source to speak of. A source heard through another path, bleeding
    // into both microphones at x of the power in the bins it shares with the track, takes about
    // 2x of their coherence, and adds about x to what the two signals share there: at most 1 %,
    // which moves the sum by 0.04 dB. The recording's sum is then the listener's, and its best
    // delay and polarity are the answer, however far a filter turns the phase of bins that carry
    // little of it (a low-pass on a clean copy leaves the top coherent, turned by half a turn, and
    // its many bins outvote the lows in the sharp correlation).
    constexpr double onePathCoherence = 0.98;

    // The sum's best delay is compared between every other stretch of this much usable audio and
    // the stretches between (see movesWithWhatIsPlayed): about a phrase or a bar, two of them in
    // the two seconds a listen needs.
    constexpr double alternatingSeconds = 1.0;

    double energy (const std::vector<float>& frame) noexcept
    {
        double sum = 0.0;

        for (const float x : frame)
            sum += (double) x * (double) x;

        return sum;
    }

    /** No result, and why. */
    AlignResult refused (NoMatchReason reason) noexcept
    {
        AlignResult result;
        result.reason = reason;
        return result;
    }

    /** What a peak's grade rests on. */
    struct Evidence
    {
        bool atEdge = false;           ///< within a sample of the search window's edge
        bool outdoneBeyond = false;    ///< a stronger peak lies just beyond the window
        double confidence = 0.0;       ///< peak over the largest side lobe
        double significance = 0.0;     ///< peak over the spread of random phases
        double perfect = 0.0;          ///< the significance a perfect match would reach
        double sumLossDb = 0.0;        ///< what the standard error costs the sum of track and reference
        double agreement = 0.0;        ///< the trusted bins' phase agreement at the lag, counted alike
    };

    /** What a delay known to a standard error of sigma seconds costs, on average, the sum of two
        signals that share their power at an RMS frequency of f Hz, in dB. */
    double expectedSumLossDb (double rmsFrequencyHz, double sigmaSeconds) noexcept
    {
        return 10.0 / std::log (10.0) * std::pow (pi * rmsFrequencyHz * sigmaSeconds, 2.0);
    }

    int grade (const Evidence& e) noexcept
    {
        if (e.atEdge || e.outdoneBeyond)
            return 0;   // the true peak may lie beyond the window

        if (! (e.sumLossDb <= largestSumLossDb && e.agreement >= leastAgreement))
            return 0;

        const double reachable = shareOfPerfect * e.perfect;

        if (e.confidence >= 3.0 && e.significance >= std::min (clearSignificance, reachable))
            return 2;

        return e.confidence >= 1.8 && e.significance >= std::min (usableSignificance, reachable) ? 1 : 0;
    }

    /** Why grade() gives a peak no quality (none where it gives one). */
    NoMatchReason refusal (const Evidence& e) noexcept
    {
        if (grade (e) > 0)
            return NoMatchReason::none;

        // A peak on the edge, or one that would pass but for a stronger one beyond the edge.
        auto inside = e;
        inside.outdoneBeyond = false;

        if (e.atEdge || grade (inside) > 0)
            return NoMatchReason::atEdge;

        // A peak that would pass but for the bins' disagreement: the phase turns across the band.
        auto agreeing = inside;
        agreeing.agreement = 1.0;
        return grade (agreeing) > 0 ? NoMatchReason::phaseTurns : NoMatchReason::noPeak;
    }

    // The noise's share of the bins' lag spread is itself estimated, from coherences measured over
    // few frames (which a delay offsets so that they share only part of their samples): it is
    // trusted to within a tenth. And a sum of N bins' squares strays by sqrt (2 / N) of itself: the
    // spread counts only beyond three times that.
    constexpr double noiseModelTolerance = 1.1;

    /** The bins' lag spread, squared, that noise alone may give. */
    double explainedByNoise (const CoherenceWeights& weights) noexcept
    {
        const double effectiveBins = weights.sum * weights.sum / weights.sumOfSquares;
        return std::pow (noiseModelTolerance * weights.lagNoiseSamples, 2.0) * (1.0 + 3.0 * std::sqrt (2.0 / effectiveBins));
    }
}

AlignmentEstimator::AlignmentEstimator()
{
    prepare (48000.0);
}

void AlignmentEstimator::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const int order = sampleRate <= 50000.0 ? 12 : 13;
    transformSize = 1 << order;

    forwardTransform = std::make_unique<RadixTwoFft> (order);
    interpolatingTransform = std::make_unique<RadixTwoFft> (order + 2);

    const auto n = (size_t) transformSize;
    trackFrame.assign (n, 0.0f);
    referenceFrame.assign (n, 0.0f);
    trackSpectrum.assign (n, {});
    referenceSpectrum.assign (n, {});
    spectra.prepare (transformSize);
    wholeFrames.prepare (transformSize);
    evenFrames.prepare (transformSize);
    oddFrames.prepare (transformSize);

    for (auto& seconds : alternateSeconds)
        seconds.prepare (transformSize);

    phaseFit.prepare (sampleRate, transformSize);
    weighted.prepare (transformSize);
    correlation.assign (n * interpolation, {});
    ownSourceCorrelation.assign (n, {});
    turned.assign (n / 2, {});

    dominance.prepare (sampleRate, transformSize);
    window.resize (n);

    for (size_t i = 0; i < n; ++i)
        window[i] = (float) (0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) n));

    reset (band);
}

void AlignmentEstimator::reset (int newBand) noexcept
{
    band = newBand;
    fill = 0;
    frames = 0;
    consumed = 0;
    framesAtLastCheck = 0;
    decided = false;
    dominance.reset();
    spectra.clear();
    wholeFrames.clear();
    evenFrames.clear();
    oddFrames.clear();

    for (auto& seconds : alternateSeconds)
        seconds.clear();
}

void AlignmentEstimator::push (const float* track, const float* reference, int count) noexcept
{
    int done = 0;

    while (done < count && ! hasFinished())
    {
        const auto limit = (long long) (sampleRate * secondsToConsumeAtMost);
        const int m = (int) std::min<long long> (std::min (transformSize - fill, count - done), limit - consumed);
        std::copy (track + done, track + done + m, trackFrame.begin() + fill);
        std::copy (reference + done, reference + done + m, referenceFrame.begin() + fill);
        fill += m;
        done += m;
        consumed += m;

        if (fill == transformSize)
        {
            analyseFrame();

            const int half = transformSize / 2;
            std::copy (trackFrame.begin() + half, trackFrame.end(), trackFrame.begin());
            std::copy (referenceFrame.begin() + half, referenceFrame.end(), referenceFrame.begin());
            fill = half;
        }
    }
}

bool AlignmentEstimator::bothAboveTheLevelFloor (double trackEnergy, double referenceEnergy, int frameSize) noexcept
{
    // Comparisons with NaN are false, so a NaN frame fails here too; infinities need their own test.
    const double floor = frameSize * levelFloor;
    return std::isfinite (trackEnergy) && std::isfinite (referenceEnergy) && trackEnergy > floor && referenceEnergy > floor;
}

bool AlignmentEstimator::hasFinished() const noexcept
{
    return decided || (double) consumed >= std::floor (sampleRate * secondsToConsumeAtMost);
}

double AlignmentEstimator::acceptedSeconds() const noexcept
{
    return (transformSize / 2) * (double) frames / sampleRate;
}

double AlignmentEstimator::consumedSeconds() const noexcept
{
    return (double) consumed / sampleRate;
}

double AlignmentEstimator::progress() const noexcept
{
    return std::max (std::min (acceptedSeconds() / secondsToGather, 0.9), consumedSeconds() / secondsToConsumeAtMost);
}

void AlignmentEstimator::analyseFrame() noexcept
{
    const double trackEnergy = energy (trackFrame);
    const double referenceEnergy = energy (referenceFrame);

    if (! bothAboveTheLevelFloor (trackEnergy, referenceEnergy, transformSize))
        return;

    windowInto (trackFrame, trackSpectrum);
    windowInto (referenceFrame, referenceSpectrum);
    forwardTransform->forward (trackSpectrum.data());
    forwardTransform->forward (referenceSpectrum.data());
    const double frameWeight = dominance.weigh (trackSpectrum, referenceSpectrum, trackEnergy, referenceEnergy);
    spectra.add (trackSpectrum, referenceSpectrum, dominance.binWeights(), frameWeight, trackEnergy, referenceEnergy);
    wholeFrames.add (trackSpectrum, referenceSpectrum, frameWeight, trackEnergy, referenceEnergy);
    (frames % 2 == 0 ? evenFrames : oddFrames).add (trackSpectrum, referenceSpectrum, frameWeight, trackEnergy, referenceEnergy);
    alternateSeconds[(size_t) std::floor (acceptedSeconds() / alternatingSeconds) % 2].add (trackSpectrum, referenceSpectrum, frameWeight, trackEnergy, referenceEnergy);
    ++frames;
    decideAfterFrame();
}

void AlignmentEstimator::decideAfterFrame() noexcept
{
    const int checkFrames = std::max (1, (int) std::lround (checkEverySeconds * sampleRate / (transformSize / 2)));

    if (acceptedSeconds() < secondsToGather || frames - framesAtLastCheck < checkFrames)
        return;

    framesAtLastCheck = frames;
    const auto result = delayAndPolarity();
    decided = result.found && (result.quality > 0 || takenFromOnePath (result).quality > 0);
}

void AlignmentEstimator::windowInto (const std::vector<float>& frame, std::vector<Complex>& spectrum) const noexcept
{
    for (size_t i = 0; i < frame.size(); ++i)
        spectrum[i] = { (double) frame[i] * (double) window[i], 0.0 };
}

AlignResult AlignmentEstimator::estimate() noexcept
{
    auto result = delayAndPolarity();

    // The listener's best delay is the sum's. Where a filter or an echo turns the phase, it lies
    // apart from the sharp peak (a kick's lows put it anywhere on a broad plateau): the error
    // reported against what the sum needs counts that distance too, and how far that best moves
    // with what is played (see movesWithWhatIsPlayed).
    if (result.found)
        result.sigmaSamples = std::hypot (result.delaySamples - phaseFit.bestDelayForTheSum (wholeFrames, band),
                                          std::max (result.sigmaSamples, movesWithWhatIsPlayed()));

    return result;
}

// Where strong echoes comb the reference, one phrase's harmonics fall on another lobe of the comb
// than the next phrase's, and the sum's best delay moves with what is played: two seconds of a
// voice may point to a delay that the rest of the take does not keep. The capture's every other
// second and the seconds between, each apart, are two samples of that: half the distance between
// their best delays estimates the standard error of the whole capture's best against the take's
// (noise included, which is why it stands beside the noise's figure instead of adding to it).
double AlignmentEstimator::movesWithWhatIsPlayed() noexcept
{
    if (alternateSeconds[0].frameWeightSum <= 0.0 || alternateSeconds[1].frameWeightSum <= 0.0)
        return 0.0;

    return 0.5 * std::abs (phaseFit.bestDelayForTheSum (alternateSeconds[0], band) - phaseFit.bestDelayForTheSum (alternateSeconds[1], band));
}

AlignResult AlignmentEstimator::delayAndPolarity() noexcept
{
    lowsResult = {};
    lowsRmsFrequencyHz = 0.0;

    if (band != (int) AnalysisBand::all || shareOfTrackInTheLows() < ownSourceLowsShare)
        return estimateIn (band);

    // The track's own source lives in the lows (a kick, a bass). Heard over the whole band, a
    // source that bleeds into both microphones (a hi-hat, a snare) can take the peak with the
    // many bins it shares; the lows' own peak must then point to the same delay and polarity, or
    // place the search for the track's own sharp peak.
    const auto lows = estimateIn ((int) AnalysisBand::lows);
    lowsResult = lows;
    lowsRmsFrequencyHz = weights.rmsFrequencyHz;

    // The lows hold the track's own source, and no bleeding one: where the levels point beside
    // their strongest peak (an echo or a filter in the reference shifts them), it still places
    // the search.
    const auto place = lows.quality > 0 ? lows : strongestResult;
    auto result = estimateIn (band);

    if (result.quality > 0 && (! lows.found || pointToTheSameDelay (lows, result) || keepsTheLowsSum (lows, result)))
        return result;

    const auto confirmed = confirmedThroughALowPass (place);

    if (confirmed.quality > 0)
        return confirmed;

    // The phase stage explains a turned phase, not another source: where the lows' own usable peak
    // rules the band's peak out (see confirmedThroughALowPass), the stage is not asked about it.
    if (place.quality > 0 && ! pointToTheSameDelay (place, result) && ! isPlacedByTheLows (place, result.delaySamples))
        qualityIfThePhaseTurns = 0;

    // A usable peak that the lows do not confirm may be another source's.
    if (result.quality > 0)
        result.reason = NoMatchReason::sourcesCompete;

    result.quality = 0;
    return result;
}

// The lows' own usable peak places a source of the lows to within what a low-pass on the reference (the further, darker microphone: a kick's outside one)
// and the echoes after the direct sound delay them by, and the sharp correlation's peak of the
// same polarity there is offered: graded against the lobes before it there only (beyond, the
// lows rule the source out; after it lie the echoes that the outside microphone hears up to a few
// milliseconds later) and with the spread of the weightings' lags that the low-pass explains. A
// low-pass delays what it passes, so that peak lies before the lows' own one: one that lies after
// it is another source's, or an echo's. Also where the track's level contested the strongest peak:
// what the levels could not tell, the lows do. Where none is offered, what the phase stage may do
// is still asked of the strongest peak, unless the lows' peak rules it out (see estimate).
AlignResult AlignmentEstimator::confirmedThroughALowPass (const AlignResult& lows) noexcept
{
    if (lows.quality == 0)
        return {};

    const int first = (int) std::lround (earliestPlacedByTheLows (lows) * interpolation);
    const int last = (int) std::lround (latestPlacedByTheLows (lows) * interpolation);
    const auto peak = findCorrelationPeakWithin (correlation, searchHalfWidth(), lows.inverted ? -1.0 : 1.0, first, last, lobeRipple);

    if (peak.magnitude <= 0.0)
        return {};

    const int strongestIfThePhaseTurns = qualityIfThePhaseTurns, strongestIfALowPassTurns = qualityIfALowPassTurns;
    auto result = resultAt (peak);
    result.quality = std::min (qualityIfALowPassTurns, lows.quality);
    result.reason = result.quality > 0 ? NoMatchReason::none : NoMatchReason::sourcesCompete;

    if (result.quality == 0)
    {
        qualityIfThePhaseTurns = strongestIfThePhaseTurns;
        qualityIfALowPassTurns = strongestIfALowPassTurns;
    }

    return result;
}

double AlignmentEstimator::earliestPlacedByTheLows (const AlignResult& lows) const noexcept
{
    return lows.delaySamples - lowsLagSeconds * sampleRate;
}

double AlignmentEstimator::latestPlacedByTheLows (const AlignResult& lows) const noexcept
{
    return lows.delaySamples + lowsLagStraySeconds * sampleRate;
}

bool AlignmentEstimator::isPlacedByTheLows (const AlignResult& lows, double lag) const noexcept
{
    return lag >= earliestPlacedByTheLows (lows) && lag <= latestPlacedByTheLows (lows);
}

AlignResult AlignmentEstimator::estimateIn (int analysisBand) noexcept
{
    contestedResult = {};
    strongestResult = {};

    if (acceptedSeconds() < minimumSeconds)
        return refused (NoMatchReason::tooLittleAudio);

    weights = weighCrossSpectrum (spectra, bandEdgesFor (analysisBand, sampleRate), sampleRate, transformSize, weighted);

    if (weights.trustedBins == 0)
        return refused (NoMatchReason::noPeak);

    const int halfWidth = searchHalfWidth();
    correlateInto (correlation, *interpolatingTransform, 0.0);
    lobeRipple = rippleSpreads * std::sqrt (2.0 * weights.sumOfSquares) / (double) correlation.size();
    const auto strongest = findCorrelationPeak (correlation, halfWidth, lobeRipple);

    if (! std::isfinite (strongest.magnitude) || strongest.magnitude <= 0.0)
        return refused (NoMatchReason::noPeak);

    // Only a usable peak is asked whether it is the track's own source's (and only then is the
    // cost paid: a listen stops at its first usable result).
    const auto result = resultAt (strongest);
    strongestResult = result;

    if (result.quality == 0)
        return result;

    const auto peak = peakOfTheTracksOwnSource (strongest, halfWidth);

    if (peak.magnitude <= 0.0)
        return contested (result);

    if (peak.index == strongest.index)
        return result;

    // The levels point to another peak; one that does not stand out itself is no source of its own
    // either, and the strongest one stays contested (a filter on one side shifts the levels too).
    const auto own = resultAt (peak);
    return own.quality > 0 ? own : contested (result);
}

AlignResult AlignmentEstimator::resultAt (const CorrelationPeak& peak) noexcept
{
    const double spread = std::sqrt (2.0 * weights.sumOfSquares);   // r sums both halves of the spectrum

    AlignResult result;
    result.found = true;
    const double gridLag = (peak.index + peak.offset) / interpolation;
    result.delaySamples = refineLag (weighted.coherence, transformSize, gridLag, transformSize);
    result.inverted = peak.value < 0.0;
    result.confidence = peak.sideLobe > 0.0 ? peak.magnitude / peak.sideLobe : 100.0;
    // The grade asks what noise and the weightings' disagreement leave of the delay the sum needs;
    // the reported error adds the spread of the bins' own lags, which an echo or a filter gives a
    // delay that the sum still pins exactly (a strong early reflection: a third of a sample).
    const double pinned = standardError (weights.sigmaSamples, gridLag, result.delaySamples);
    result.sigmaSamples = reportedError (pinned, result.delaySamples);

    Evidence evidence;
    evidence.atEdge = std::abs (peak.index) >= searchHalfWidth() - interpolation;
    evidence.outdoneBeyond = isOutdoneBeyondTheWindow (peak);
    evidence.confidence = result.confidence;
    evidence.significance = significanceOf (peak);
    evidence.perfect = 2.0 * weights.sum / spread;
    evidence.sumLossDb = expectedSumLossDb (weights.rmsFrequencyHz, pinned / sampleRate);
    evidence.agreement = (result.inverted ? -1.0 : 1.0) * phaseAgreement (weighted.flat, transformSize, result.delaySamples);
    result.quality = grade (evidence);
    result.reason = refusal (evidence);

    // The phase stage can explain bins that disagree on the lag, and the spread of lags between
    // the weightings that follows from it; nothing else. A low-pass explains the disagreement, not
    // a delay pinned too loosely for the sum.
    evidence.agreement = 1.0;
    qualityIfALowPassTurns = grade (evidence);
    evidence.sumLossDb = 0.0;
    qualityIfThePhaseTurns = grade (evidence);
    return result;
}

// The peak against the spread that random phases would give the correlation (see usableSignificance).
double AlignmentEstimator::significanceOf (const CorrelationPeak& peak) const noexcept
{
    // The inverse transform scales by 1 / (4N); the continuous correlation does not. r sums both
    // halves of the spectrum.
    return peak.magnitude * (double) correlation.size() / std::sqrt (2.0 * weights.sumOfSquares);
}

// A source much further apart than the window (a sustained note whose period is longer than the
// window, heard again later) leaves one of its repeats inside it: its true peak, beyond the edge,
// stands higher once the frames' overlap at each lag is divided out. Looked for as far again as
// the window reaches, and only where the Hann frames still overlap by more than half (to about
// 25 ms up to 96 kHz; not at all at the highest rates, whose frames are shorter), so that noise
// at lags the frames hardly share is not raised above a real peak.
bool AlignmentEstimator::isOutdoneBeyondTheWindow (const CorrelationPeak& peak) const noexcept
{
    const int halfWidth = searchHalfWidth();
    const auto size = (int) correlation.size();
    const auto overlap = [&] (int index) { return hannOverlap ((double) index / interpolation, transformSize).value; };
    const auto scaled = [&] (int index)
    {
        return std::abs (correlation[(size_t) ((size + index % size) % size)].real()) / overlap (index);
    };
    const double inside = scaled (peak.index);

    for (int index = halfWidth + 1; index <= 2 * halfWidth && overlap (index) > 0.5; index += interpolation)
        if (scaled (index) > inside || scaled (-index) > inside)
            return true;

    return false;
}

void AlignmentEstimator::correlateInto (std::vector<Complex>& buffer, const RadixTwoFft& transform, double trackLevelExponent,
                                        const AllPassSection* turn) noexcept
{
    double loudest = 0.0;

    for (size_t j = 1; j < weighted.coherence.size(); ++j)
        if (weighted.coherence[j] != Complex {})
            loudest = std::max (loudest, spectra.trackPower[j]);

    std::fill (buffer.begin(), buffer.end(), Complex {});
    const auto size = buffer.size();

    for (size_t j = 1; j < weighted.coherence.size() && loudest > 0.0; ++j)
    {
        const double level = trackLevelExponent > 0.0 ? std::pow (spectra.trackPower[j] / loudest, trackLevelExponent) : 1.0;
        buffer[j] = weighted.coherence[j] * level;

        if (turn != nullptr)
            buffer[j] *= std::conj (turn->response ((double) j * sampleRate / transformSize, sampleRate));

        buffer[size - j] = std::conj (buffer[j]);
    }

    transform.inverse (buffer.data());
}

// The strongest peak, or the peak of the track's own source beside it; no peak (magnitude -1) where
// the track's level points beside it and the levels cannot tell which source is the track's.
CorrelationPeak AlignmentEstimator::peakOfTheTracksOwnSource (const CorrelationPeak& strongest, int halfWidth) noexcept
{
    // Where the track's level points to, on the plain grid: the reach below covers its step.
    correlateInto (ownSourceCorrelation, *forwardTransform, ownSourceLevelExponent);
    const auto own = findCorrelationPeak (ownSourceCorrelation, halfWidth / interpolation);

    const double sign = strongest.value < 0.0 ? -1.0 : 1.0;
    const int apart = (int) std::lround (sameDelaySeconds * sampleRate * interpolation);

    // Both sources reach the same two microphones: another source's peak has the same polarity
    // (where a lobe of the other polarity stands out, a filter turns the phase).
    if ((own.value < 0.0) == (sign < 0.0))
    {
        const int reach = (int) std::lround (ownSourceReachSeconds * sampleRate * interpolation);
        const auto near = findCorrelationPeakBeside (correlation, halfWidth, sign, strongest.index, -1, own.index * interpolation, reach, lobeRipple);

        if (near.magnitude > 0.0 && std::abs (near.index - strongest.index) > apart)
            return isHeardLouderInTheReference (strongest, near, louderInTheReferenceDb) ? near : CorrelationPeak {};   // contested
    }

    // A lag that holds no more than random phases would give is no source: the bins that agree
    // with it are a chance sample of the band, heard as much quieter in the reference as a filter
    // there (a low-pass, a colouring EQ) leaves the band's many weak bins.
    const auto next = findCorrelationPeakBeside (correlation, halfWidth, sign, strongest.index, apart, 0, halfWidth, lobeRipple);
    return next.magnitude > 0.0 && significanceOf (next) >= usableSignificance
        && isHeardLouderInTheReference (strongest, next, muchLouderInTheReferenceDb) ? next : strongest;
}

// Whether the stage fitted at a contested peak shows the two peaks to be one source whose lows a
// filter delays: the fitted delay stays at the sharp peak, and through the stage the track's level
// points to that delay and polarity too.
bool AlignmentEstimator::explainsTheContest (const AlignResult& fitted) noexcept
{
    const double sameDelay = sameDelaySeconds * sampleRate;

    if (! fitted.phase.on || std::abs (fitted.delaySamples - contestedResult.delaySamples) > sameDelay)
        return false;

    const auto section = AllPassSection::design (fitted.phase, sampleRate);
    correlateInto (ownSourceCorrelation, *forwardTransform, ownSourceLevelExponent, &section);
    const auto own = findCorrelationPeak (ownSourceCorrelation, searchHalfWidth() / interpolation);

    return own.magnitude > 0.0 && (own.value < 0.0) == fitted.inverted
        && std::abs (own.index + own.offset - fitted.delaySamples) <= sameDelay;
}

// The track's level points to a peak of the same polarity beside the strongest, and the levels
// cannot tell which is the track's own source: no clear match, unless the lows place a source of
// the lows (see confirmedThroughALowPass) or the phase stage shows the two to be one source whose
// lows a filter delays (see estimateWithPhase).
AlignResult AlignmentEstimator::contested (const AlignResult& strongest) noexcept
{
    contestedResult = strongest;
    auto undecided = strongest;
    undecided.quality = 0;
    undecided.reason = NoMatchReason::sourcesCompete;
    return undecided;
}

bool AlignmentEstimator::isHeardLouderInTheReference (const CorrelationPeak& a, const CorrelationPeak& b, double byDb) const noexcept
{
    const double aGain = referenceGainDbAt ((double) a.index / interpolation, a.value < 0.0);
    const double bGain = referenceGainDbAt ((double) b.index / interpolation, b.value < 0.0);
    return aGain - bGain > byDb;
}

// The reference's level against the track's (|cross| / track power, in dB), averaged over the
// trusted bins whose phase lies within about 11 degrees of a lag's.
double AlignmentEstimator::referenceGainDbAt (double lag, bool inverted) const noexcept
{
    const auto turn = std::polar (1.0, 2.0 * pi * lag / transformSize);
    Complex rotation = 1.0;
    double sum = 0.0;
    int count = 0;

    for (size_t j = 0; j < weighted.coherence.size(); ++j, rotation *= turn)
    {
        const auto& a = weighted.coherence[j];

        if (a == Complex {} || (inverted ? -1.0 : 1.0) * (a * rotation).real() <= agreesWithALag * std::abs (a))
            continue;

        sum += 20.0 * std::log10 (std::abs (spectra.cross[j]) / spectra.trackPower[j]);
        ++count;
    }

    return count > 0 ? sum / count : 0.0;
}

AlignResult AlignmentEstimator::estimateWithPhase() noexcept
{
    auto result = withThePhaseFitted();

    if (phaseFit.losesTheSum (result, wholeFrames, band))
    {
        auto refusedForTheSum = result;
        refusedForTheSum.quality = 0;
        refusedForTheSum.reason = NoMatchReason::phaseTurns;
        result = takenToTheBestForTheSum (result, refusedForTheSum);
    }

    return result.quality > 0 ? result : takenFromOnePath (result);
}

AlignResult AlignmentEstimator::withThePhaseFitted() noexcept
{
    const auto plain = estimate();

    if (plain.quality == 0 && contestedResult.quality > 0)
    {
        const auto fitted = phaseFit.fit (contestedResult, wholeFrames, evenFrames, oddFrames, band);
        return explainsTheContest (fitted) ? fitted : plain;
    }

    if (plain.quality > 0 || qualityIfThePhaseTurns == 0)
        return stagedNearBy (plain);

    auto candidate = plain;
    candidate.quality = qualityIfThePhaseTurns;
    candidate.reason = NoMatchReason::none;
    const auto fitted = stagedNearBy (candidate);

    if (fitted.phase.on && agreementThrough (fitted) >= leastAgreement)
        return fitted;

    // No stage makes the bins agree (echoes in a room turn the phase in ways an all-pass cannot).
    // The bins' disagreement leaves the polarity and the delay in doubt; the sum settles them:
    // where the delay keeps the sum as closely as a right result does against the best delay and
    // polarity of the window, it is offered as it is.
    return phaseFit.keepsTheSum (candidate, wholeFrames, band) ? candidate : takenToTheBestForTheSum (candidate, plain);
}

// A kick drum heard through its outside microphone: a low cut near its lows and the echoes off the
// floor turn and delay the lows, which carry the sum, against the attack that pins the sharp peak,
// and the sum keeps most milliseconds after that peak, often with the polarity turned. The sharp
// peak then loses the sum, and the recording says which delay the listener keeps: the window's
// best for the sum. It is offered (usable, the stage off) where
// - the track is so nearly all lows that its sum is its lows' (see lowsCarryTheSumShare);
// - the lows' own peak lies after the sharp peak, further than one peak spans (the lows are heard
//   later, not another source);
// - the best delay has the lows' polarity and lies within a quarter of their period (at their RMS
//   frequency) of their own peak, where the lows still add to the sum;
// - it keeps the sum also on either half of the capture and on the frames weighted by the track's
//   own source (a bleeding source's lows move the whole capture's best, not those).
// Otherwise `otherwise` is.
AlignResult AlignmentEstimator::takenToTheBestForTheSum (const AlignResult& usable, const AlignResult& otherwise) noexcept
{
    const double sameDelay = sameDelaySeconds * sampleRate;

    if (! lowsResult.found || ! (lowsRmsFrequencyHz > 0.0) || shareOfTrackInTheLows() < lowsCarryTheSumShare
        || lowsResult.delaySamples - usable.delaySamples <= sameDelay)
        return otherwise;

    auto best = phaseFit.movedToTheBestForTheSum (usable, wholeFrames, band);
    const double lowsReach = 0.25 * sampleRate / lowsRmsFrequencyHz;

    if (! best.found || best.inverted != lowsResult.inverted || std::abs (best.delaySamples - lowsResult.delaySamples) > lowsReach)
        return otherwise;

    best.quality = 1;
    best.reason = NoMatchReason::none;

    for (const auto* view : { &spectra, &evenFrames, &oddFrames })
        if (! phaseFit.keepsTheSum (best, *view, band))
            return otherwise;

    return best;
}

// A capture that one linear path explains (see onePathCoherence) gets the window's best delay and
// polarity for the sum where the sharp peak was refused, usable and with the stage off, unless the
// delay may lie beyond the window or another source competes: sources that keep to bands of their
// own (a kick's lows, a hat's top) leave every bin coherent, each through its own path, and the
// capture's sum is theirs together. The frames that a delay offsets share only part of their
// samples, which takes the coherence down by the square of their overlap: that much is not asked.
AlignResult AlignmentEstimator::takenFromOnePath (const AlignResult& refused) noexcept
{
    if (! refused.found || refused.reason == NoMatchReason::atEdge || refused.reason == NoMatchReason::tooLittleAudio
        || refused.reason == NoMatchReason::sourcesCompete)
        return refused;

    auto best = phaseFit.movedToTheBestForTheSum (refused, wholeFrames, band);
    const double overlap = hannOverlap (best.delaySamples, transformSize).value;

    if (! best.found || meanCoherence (wholeFrames, bandEdgesFor (band, sampleRate), sampleRate, transformSize) < onePathCoherence * overlap * overlap)
        return refused;

    best.quality = 1;
    best.reason = NoMatchReason::none;
    return best;
}

// The stage fitted at a result, where it keeps the delay at the result's sharp peak. Its
// all-pass turns the lows against the top: a stage that moves the delay further than one peak
// spans gives up the top's alignment for what the lows share, which for a broadband track is a
// bleeding source's or a reflection's turn, not its own. Only a source of the lows, whose lows a
// low-pass on the reference delays by milliseconds (a kick's outside microphone), moves with it.
AlignResult AlignmentEstimator::stagedNearBy (const AlignResult& result) noexcept
{
    const auto fitted = phaseFit.fit (result, wholeFrames, evenFrames, oddFrames, band);
    const bool moved = std::abs (fitted.delaySamples - result.delaySamples) > sameDelaySeconds * sampleRate;
    return moved && shareOfTrackInTheLows() < ownSourceLowsShare ? result : fitted;
}

// The trusted bins' agreement on the result's lag, with their coherence weights, once the
// result's phase stage has turned the track. (Counted alike, as the grade counts them, the many
// quiet top bins of a bass at 96 kHz outvote the low ones that the stage and the sum are about.)
double AlignmentEstimator::agreementThrough (const AlignResult& result) noexcept
{
    const auto section = AllPassSection::design (result.phase, sampleRate);

    for (size_t j = 0; j < turned.size(); ++j)
        turned[j] = weighted.coherence[j] * std::conj (section.response ((double) j * sampleRate / transformSize, sampleRate));

    return (result.inverted ? -1.0 : 1.0) * phaseAgreement (turned, transformSize, result.delaySamples);
}

double AlignmentEstimator::standardError (double bound, double gridLag, double lag) const noexcept
{
    // Noise alone: the larger of the bound and the spread of the bins' phases around the lag.
    // Where filters or echoes turn the phase, "the" delay depends on how the bins are weighted:
    // the distance to the lag that the sharper, coherence-over-noise weights give counts too.
    const double noise = std::max (bound, lagSpread (weighted.coherence, transformSize, lag));
    const double weighting = lag - refineLag (weighted.likelihood, transformSize, gridLag, transformSize);
    return std::sqrt (noise * noise + weighting * weighting);
}

double AlignmentEstimator::reportedError (double pinned, double lag) const noexcept
{
    // The grade's figure sees noise and how far two of the weightings pull apart. Where a filter,
    // a cabinet or an echo turns the phase across the band, another weighting of the same bins (or
    // one that also counts bins heard too faintly to trust) moves the peak by about as much as the
    // bins' own lags spread beyond what their noise explains.
    const double spread = binLagSpread (weighted.coherence, transformSize, lag);
    return std::sqrt (pinned * pinned + std::max (0.0, spread * spread - explainedByNoise (weights)));
}

double AlignmentEstimator::shareOfTrackInTheLows() const noexcept
{
    const auto lows = bandEdgesFor ((int) AnalysisBand::lows, sampleRate);
    const auto all = bandEdgesFor ((int) AnalysisBand::all, sampleRate);
    double inLows = 0.0, inAll = 0.0;

    for (int j = 1; j < transformSize / 2; ++j)
    {
        const double hz = j * sampleRate / transformSize;
        const double power = spectra.trackPower[(size_t) j];
        inAll += hz >= all.low && hz <= all.high ? power : 0.0;
        inLows += hz >= lows.low && hz <= lows.high ? power : 0.0;
    }

    return inAll > 0.0 ? inLows / inAll : 0.0;
}

bool AlignmentEstimator::pointToTheSameDelay (const AlignResult& a, const AlignResult& b) const noexcept
{
    return a.inverted == b.inverted && std::abs (a.delaySamples - b.delaySamples) <= sameDelaySeconds * sampleRate;
}

// Microphones' filters move a kick's lows against its attack both ways: a low-pass on the outside
// one delays the attack, a scoop in the inside one's low mids turns its lows later. The band's
// peak still keeps the sum where the lows' own usable peak, of the same polarity, lies no further
// from it than the grade lets an uncertain delay stray (see largestSumLossDb) at the lows' RMS
// frequency: about half a millisecond at 90 Hz.
bool AlignmentEstimator::keepsTheLowsSum (const AlignResult& lows, const AlignResult& result) const noexcept
{
    return lows.quality > 0 && lows.inverted == result.inverted && lowsRmsFrequencyHz > 0.0
        && expectedSumLossDb (lowsRmsFrequencyHz, (result.delaySamples - lows.delaySamples) / sampleRate) <= largestSumLossDb;
}

int AlignmentEstimator::searchHalfWidth() const noexcept
{
    return interpolation * (int) std::lround (sampleRate * searchSeconds);
}

} // namespace zela
