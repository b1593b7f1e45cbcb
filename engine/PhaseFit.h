#pragma once

#include "AccumulatedSpectra.h"
#include "AlignResult.h"
#include "RadixTwoFft.h"

#include <complex>
#include <memory>
#include <vector>

namespace zela
{

/**
    Fits the phase stage to what ALIGN heard. Jointly over the delay, the polarity and the
    all-pass's frequency (and the second order's frequency and Q where that gains clearly more), it
    maximises the energy that the sum of track and reference keeps in the analysis band, the track
    brought to the reference's level there (as a listener compares them), from the cross and auto
    spectra that ALIGN accumulates.

    The stage is only offered where it truly helps:
    - fitted on either half of the capture (the even and the odd frames) and scored on the other,
      it must gain at least 0.15 dB over the best delay and polarity alone, both ways (the second
      order as much again over the first, where the first helps);
    - the delay fitted with it must not sit at the edge of the +/-10 ms window, where the
      all-pass's group delay could stand in for a delay out of range;
    - its frequency must not sit at the end of its range (20 or 2000 Hz), where the best stage may
      lie outside what it can offer, neither in the whole capture's fit nor in either half's;
    - over the whole band (30 Hz up), the sum must keep at least as much as with ALIGN's delay and
      polarity alone;
    - on either half of the capture, no third octave of the band that carries the sum (2 % or more
      of what the two signals share in the band, chance taken away) may keep 1 dB less than with
      ALIGN's delay and polarity alone: a stage that wins the band's total but digs a notch is
      heard as the notch.
    Otherwise the result is ALIGN's own, with the stage off.

    Everything is allocated in prepare(); fit() takes a few tens of milliseconds.
*/
class PhaseFit
{
public:
    /** Sized for the estimator's sample rate and transform size. */
    void prepare (double sampleRate, int transformSize);

    /** The result with the phase stage: `plain` itself unless the stage helps as described above. */
    AlignResult fit (const AlignResult& plain, const AccumulatedSpectra& whole, const AccumulatedSpectra& evenFrames,
                     const AccumulatedSpectra& oddFrames, int band) noexcept;

    /**
        Whether a usable result loses the sum of track and reference against the best delay and
        polarity alone anywhere in the window, over the whole capture: by more than
        `largestLossAgainstTheBestDb` of the band's sum, or in a third octave that carries the sum
        by more than `largestDeeperAgainstTheBestDb`. Where a strong reflection or a turned phase
        makes another delay keep the sum far better, the recording does not say which one the
        listener wants.
    */
    bool losesTheSum (const AlignResult& result, const AccumulatedSpectra& whole, int band) noexcept;

    /** Whether a usable result keeps the sum against the best delay and polarity as closely as
        `largestLossKeepingTheSumDb` and `largestDeeperKeepingTheSumDb` ask (see losesTheSum). */
    bool keepsTheSum (const AlignResult& result, const AccumulatedSpectra& whole, int band) noexcept;

    /** The delay, in samples, at which the sum of track and reference keeps the most of the band
        over the whole capture, with delay and polarity alone, anywhere in the window. */
    double bestDelayForTheSum (const AccumulatedSpectra& whole, int band) noexcept;

    /** The result moved to that delay and the polarity that goes with it, the stage off; not found
        where that delay lies on the window's edge. */
    AlignResult movedToTheBestForTheSum (const AlignResult& result, const AccumulatedSpectra& whole, int band) noexcept;

    /** How much more of the band's sum, and of a third octave that carries it, a result may lose
        against the best delay and polarity, in dB: about the smallest change of level a listener
        hears, and a dip heard as a notch. */
    static constexpr double largestLossAgainstTheBestDb = 0.5;
    static constexpr double largestDeeperAgainstTheBestDb = 3.0;

    /** How much less a result may keep than the best and still keep the sum, in dB: a change of
        level well under what a listener hears, and a dip under a decibel. */
    static constexpr double largestLossKeepingTheSumDb = 0.2;
    static constexpr double largestDeeperKeepingTheSumDb = 1.0;

    /** Gain a fitted stage must show on the half it was not fitted on, in dB. */
    static constexpr double leastGainDb = 0.15;

    /** The most a stage may deepen a third octave that carries the sum, in dB, and what carrying is. */
    static constexpr double largestDeeperDipDb = 1.0;
    static constexpr double carryingShare = 0.02;

private:
    using Complex = std::complex<double>;

    /** A setting with the delay and polarity that go with it, and the energy the band's sum keeps. */
    struct Candidate
    {
        PhaseSetting setting;
        double lag = 0.0;
        double sign = 1.0;
        double energy = 0.0;
        bool atEdge = false;
    };

    /** One fit on each half of the capture. */
    struct HalfFits
    {
        Candidate even, odd;
    };

    Candidate bestFor (const AccumulatedSpectra& spectra, const std::vector<double>& weights, const PhaseSetting& setting) noexcept;
    Candidate search (const AccumulatedSpectra& spectra, int order) noexcept;
    Candidate refineFrequency (const AccumulatedSpectra& spectra, Candidate best, double ratio) noexcept;
    double energyOf (const AccumulatedSpectra& spectra, const std::vector<double>& weights, const Candidate& candidate) noexcept;
    HalfFits searchHalves (int order) noexcept;
    double heldOutGainDb (const HalfFits& fitted, const HalfFits& baseline) noexcept;
    void weighCross (const AccumulatedSpectra& spectra, const std::vector<double>& weights, const PhaseSetting& setting) noexcept;
    void keptPerThird (const AccumulatedSpectra& spectra, const Candidate& candidate, std::vector<double>& kept) noexcept;
    bool deepensAThirdOctave (const AccumulatedSpectra& spectra, const Candidate& staged, const Candidate& alone, double byDb) noexcept;
    void useBand (int band) noexcept;
    bool losesTheSumBy (const AlignResult& result, const AccumulatedSpectra& whole, int band, double lossDb, double deeperDb) noexcept;
    double crossAt (double lag) const noexcept;
    int coarseLag() noexcept;

    double sampleRate = 48000.0;
    int transformSize = 4096;
    int searchHalfWidth = 480;
    std::unique_ptr<RadixTwoFft> transform;
    std::vector<double> bandWeights, fullWeights;
    std::vector<int> thirdOfBin;   // third octaves of the band around 1 kHz x 2^(i/3), those of fewer than 4 bins merged upward
    std::vector<double> keptAlone, keptStaged, carried;
    std::vector<Complex> weighted, correlation;
    const AccumulatedSpectra* even = nullptr;
    const AccumulatedSpectra* odd = nullptr;
};

} // namespace zela
