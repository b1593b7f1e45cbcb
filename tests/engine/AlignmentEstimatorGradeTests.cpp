// Pairs that a grade asking every delay for a tenth of the band's shortest period refused, though
// their delay was right and their peak stood out: speech (no energy near the band's top, so its
// delay is pinned to about a sample), a drum kit against a mono copy of its stereo mix, drums
// under as much noise as signal, and a kick under room noise. The grade now asks only that the delay's uncertainty cost the
// sum of track and reference little; these are offered, at their delay, and unrelated material
// of the same kinds still is not.

#include "AlignmentEstimator.h"
#include "ExampleKick.h"
#include "RadixTwoFft.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <vector>

namespace
{
using zela::AlignmentEstimator;
using zela::AnalysisBand;
using zela::testing::bandNoise;
using zela::testing::mixInto;
using zela::testing::NoiseSpec;
using Complex = std::complex<double>;

constexpr double pi = 3.14159265358979323846;

/** A signal's spectrum, zero-padded to the next power of two. */
std::vector<Complex> spectrumOf (const std::vector<float>& signal)
{
    int order = 1;

    while ((1 << order) < (int) signal.size())
        ++order;

    const zela::RadixTwoFft fft (order);
    std::vector<Complex> spectrum ((size_t) fft.getSize());
    std::copy (signal.begin(), signal.end(), spectrum.begin());
    fft.forward (spectrum.data());
    return spectrum;
}

/** `signal` delayed by a fractional number of samples (circularly, through its spectrum) and
    filtered by a response, as a second microphone would hear it. */
std::vector<float> heardThrough (const std::vector<float>& signal, double rate, double delaySamples,
                                 const zela::testing::FrequencyResponse& response = {})
{
    auto spectrum = spectrumOf (signal);
    const int size = (int) spectrum.size();

    for (int k = 1; k < size / 2; ++k)
    {
        spectrum[(size_t) k] *= std::polar (1.0, -2.0 * pi * k * delaySamples / size) * (response ? response (k * rate / size) : 1.0);
        spectrum[(size_t) (size - k)] = std::conj (spectrum[(size_t) k]);
    }

    spectrum[0] = spectrum[(size_t) size / 2] = 0.0;
    zela::RadixTwoFft ((int) std::lround (std::log2 (size))).inverse (spectrum.data());
    std::vector<float> heard (signal.size());

    for (size_t i = 0; i < heard.size(); ++i)
        heard[i] = (float) spectrum[i].real();

    return heard;
}

/** Multiplies a signal by an envelope made of decaying hits at the given times (in seconds). */
std::vector<float> hits (std::vector<float> signal, double rate, const std::vector<double>& times, double decaySeconds)
{
    for (size_t i = 0; i < signal.size(); ++i)
    {
        double envelope = 0.0;

        for (const double start : times)
            if (const double t = (double) i / rate - start; t >= 0.0)
                envelope += std::exp (-t / decaySeconds);

        signal[i] *= (float) envelope;
    }

    return signal;
}

/** Hit times: every `step` seconds from `first` until `seconds`. */
std::vector<double> every (double first, double step, double seconds)
{
    std::vector<double> times;

    for (double t = first; t < seconds; t += step)
        times.push_back (t);

    return times;
}

/** A kit at 120 BPM as two channels hear it: the kick in the middle, the snare left of it and
    the hi-hat right. */
struct Kit
{
    std::vector<float> left, right;
};

Kit recordKit (double rate, double seconds, unsigned seed, double kickLateSeconds = 0.0)
{
    const zela::align::KickPattern pattern { rate, seconds };
    const int length = (int) (rate * seconds);
    const auto kick = zela::align::recordKick (pattern, kickLateSeconds * rate, 0.5);
    const auto snare = hits (bandNoise ({ rate, length, 150.0, 12000.0, seed, 0.3, 3000.0 }), rate, every (0.5, 1.0, seconds), 0.08);
    const auto hat = hits (bandNoise ({ rate, length, 6000.0, 0.45 * rate, seed + 1, 0.2 }), rate, every (0.0, 0.25, seconds), 0.02);

    Kit kit { kick, kick };
    mixInto (kit.left, snare, 0.8f);
    mixInto (kit.left, hat, 0.3f);
    mixInto (kit.right, snare, 0.4f);
    mixInto (kit.right, hat, 0.9f);
    return kit;
}

/** Rounds every sample to 24 bits, as a recording stored in a 24-bit file holds it. */
void quantiseTo24Bits (std::vector<float>& signal)
{
    for (auto& x : signal)
        x = (float) (std::round ((double) x * 8388608.0) / 8388608.0);
}

/** Independent white noise at the given RMS. */
std::vector<float> whiteNoise (size_t length, double rms, unsigned seed)
{
    std::mt19937 random (seed);
    std::normal_distribution<float> gaussian (0.0f, (float) rms);
    std::vector<float> noise (length);

    for (auto& x : noise)
        x = gaussian (random);

    return noise;
}

/** Voiced syllables of 120 to 300 ms with pauses between them: a pitch between 100 and 220 Hz
    and its harmonics up to 4 kHz, shaped by two formants, none of it near the band's top. */
std::vector<float> speak (double rate, double seconds, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (0.0, 1.0);
    std::vector<float> voice ((size_t) (rate * seconds));
    double phase = 0.0;
    size_t i = 0;

    while (i < voice.size())
    {
        const auto syllable = (size_t) (rate * (0.12 + 0.18 * uniform (random)));
        const double pitch = 100.0 + 120.0 * uniform (random), first = 300.0 + 500.0 * uniform (random),
                     second = 900.0 + 1600.0 * uniform (random);

        for (size_t n = 0; n < syllable && i < voice.size(); ++n, ++i)
        {
            const double f0 = pitch * (1.0 + 0.1 * (double) n / (double) syllable);
            phase += 2.0 * pi * f0 / rate;
            double sample = 0.0;

            for (int h = 1; h * f0 < 4000.0; ++h)
            {
                const double hz = h * f0;
                const double formants = 1.0 / (1.0 + std::pow ((hz - first) / 150.0, 2.0)) + 0.5 / (1.0 + std::pow ((hz - second) / 250.0, 2.0));
                sample += formants * std::sin (h * phase) / h;
            }

            voice[i] = (float) (0.3 * sample * std::sin (pi * (double) n / (double) syllable));
        }

        i += (size_t) (rate * (0.05 + 0.25 * uniform (random)));   // a pause
    }

    return voice;
}

struct OfferedPair
{
    const char* name;
    double rate;
    std::function<std::vector<float> (bool isReference, bool related)> record;
};

void PrintTo (const OfferedPair& c, std::ostream* os) { *os << c.name; }

zela::AlignResult analyse (const std::vector<float>& track, const std::vector<float>& reference, double rate)
{
    AlignmentEstimator estimator;
    estimator.prepare (rate);
    estimator.reset ((int) AnalysisBand::all);
    estimator.push (track.data(), reference.data(), (int) std::min (track.size(), reference.size()));
    return estimator.estimate();
}

/** What the sum of the track (delayed, maybe inverted, at the reference's level) and the
    reference loses against their best delay and polarity, in dB, from their spectra. */
class SumOfThePair
{
public:
    SumOfThePair (const std::vector<float>& track, const std::vector<float>& reference)
        : t (spectrumOf (track)), r (spectrumOf (reference))
    {
        double trackPower = 0.0, referencePower = 0.0;

        for (size_t k = 1; k < t.size() / 2; ++k)
        {
            trackPower += std::norm (t[k]);
            referencePower += std::norm (r[k]);
        }

        gain = std::sqrt (referencePower / trackPower);
        levels = 2.0 * referencePower;
    }

    double lostDb (double delay, bool inverted) const { return 10.0 * std::log10 (best() / energy (delay, inverted)); }

private:
    std::vector<Complex> t, r;
    double gain = 1.0, levels = 0.0;

    double energy (double delay, bool inverted) const
    {
        const double size = (double) t.size();
        double cross = 0.0;

        for (size_t k = 1; k < t.size() / 2; ++k)
            cross += (std::conj (t[k]) * r[k] * std::polar (1.0, 2.0 * pi * (double) k * delay / size)).real();

        return levels + 2.0 * (inverted ? -gain : gain) * cross;
    }

    /** The best over ±10 ms at 48 kHz: every whole lag through one inverse transform, then a
        sixty-fourth of a sample around the best of them. */
    double best() const
    {
        const int size = (int) t.size();
        const zela::RadixTwoFft fft ((int) std::lround (std::log2 (size)));
        std::vector<Complex> crossAtLags ((size_t) size);

        for (int k = 1; k < size / 2; ++k)
            crossAtLags[(size_t) k] = std::conj (t[(size_t) k]) * r[(size_t) k];

        fft.inverse (crossAtLags.data());
        double bestLag = 0.0, largest = 0.0;

        for (int lag = -480; lag <= 480; ++lag)
            if (const double value = std::abs (crossAtLags[(size_t) ((lag + size) % size)].real()); value > largest)
                largest = value, bestLag = lag;

        double bestEnergy = 0.0;

        for (double delay = bestLag - 1.0; delay <= bestLag + 1.0; delay += 1.0 / 64.0)
            for (const bool inverted : { false, true })
                bestEnergy = std::max (bestEnergy, energy (delay, inverted));

        return bestEnergy;
    }
};

class GradedBySum : public ::testing::TestWithParam<OfferedPair> {};

TEST_P (GradedBySum, OffersADelayThatKeepsTheSum)
{
    const auto c = GetParam();
    const auto track = c.record (false, true), reference = c.record (true, true);
    const auto result = analyse (track, reference, c.rate);

    ASSERT_GT (result.quality, 0) << zela::getReasonName (result.reason) << ", side lobes " << result.confidence
                                  << ", sigma " << result.sigmaSamples;
    EXPECT_LE (SumOfThePair (track, reference).lostDb (result.delaySamples, result.inverted), 0.2) << result.delaySamples;
}

TEST_P (GradedBySum, UnrelatedMaterialOfTheSameKindIsNoMatch)
{
    const auto c = GetParam();
    EXPECT_EQ (analyse (c.record (false, false), c.record (true, false), c.rate).quality, 0);
}

/** The kit the reference hears: the track's own, or another take, its kick 0.19 s later (well
    beyond the window) and its snare and hat other hits. */
Kit kitFor (bool isReference, bool related, double rate, unsigned seed)
{
    return related || ! isReference ? recordKit (rate, 4.0, seed) : recordKit (rate, 4.0, seed + 100, 0.19);
}

/** The drum kit: the track a mono copy of the kit's stereo mix (channels at 1 and 0.5), 12.75
    samples late, the reference the two channels as ALIGN mixes them; 24-bit, no noise. */
std::vector<float> kitCopy (bool isReference, bool related)
{
    const auto kit = kitFor (isReference, related, 44100.0, 11);
    std::vector<float> signal;

    if (isReference)
    {
        signal = kit.left;
        mixInto (signal, kit.right);
        zela::testing::scale (signal, 0.5f);
    }
    else
    {
        auto mono = kit.left;
        mixInto (mono, kit.right, 0.5f);
        signal = heardThrough (mono, 44100.0, 12.75);
    }

    quantiseTo24Bits (signal);
    return signal;
}

/** Drums with as much white noise as signal in each microphone, the reference 45.6 samples later. */
std::vector<float> drumsUnderNoise (bool isReference, bool related)
{
    const auto kit = kitFor (isReference, related, 48000.0, 21);
    auto drums = kit.left;
    mixInto (drums, kit.right);

    if (isReference)
        drums = heardThrough (drums, 48000.0, 45.6);

    double power = 0.0;

    for (const auto x : drums)
        power += (double) x * x;

    mixInto (drums, whiteNoise (drums.size(), std::sqrt (power / (double) drums.size()), isReference ? 31 : 32));
    return drums;
}

/** A voice, the reference a distant microphone 30.4 samples further, inverted, through a
    first-order low-pass (air, a curtain, the microphone's own top) and an echo off a wall 3.75 ms
    later, both with room noise under the voice. The low-pass turns the phase across the voice's
    band, so its delay is pinned to about a sample: enough for the sum, and so offered. */
std::vector<float> voiceInARoom (bool isReference, bool related, double lowPassHz, double noise)
{
    const double rate = 48000.0;
    auto voice = speak (rate, 6.0, related || ! isReference ? 41u : 42u);

    if (isReference)
    {
        voice = heardThrough (voice, rate, 30.4, [=] (double hz)
                              { return (1.0 + 0.4 * std::polar (1.0, -2.0 * pi * hz * 0.00375)) / Complex (1.0, hz / lowPassHz); });
        zela::testing::scale (voice, -1.0f);
    }

    mixInto (voice, bandNoise ({ rate, (int) voice.size(), 30.0, 0.45 * rate, isReference ? 51u : 52u, noise }));
    return voice;
}

/** A kick's inside microphone against its outside one, 46.4 samples further and through the
    outside microphone's second-order low-pass at 1.5 kHz, under room noise that takes the click's
    top: the lows' broad peak carries the delay, and noise ripples its flanks. */
std::vector<float> kickUnderRoomNoise (bool isReference, bool related)
{
    const double rate = 48000.0;
    const zela::align::KickPattern pattern { rate, 4.0 };
    auto kick = zela::align::recordKick (pattern, related || ! isReference ? 0.0 : 0.19 * rate, 0.5);

    if (isReference)
        kick = heardThrough (kick, rate, 46.4, [] (double hz)
                             {
                                 const Complex s (0.0, hz / 1500.0);
                                 return 1.0 / (1.0 + std::sqrt (2.0) * s + s * s);
                             });

    mixInto (kick, bandNoise ({ rate, (int) kick.size(), 30.0, 0.45 * rate, isReference ? 61u : 62u, isReference ? 0.06 : 0.018 }));
    return kick;
}

// The voices were refused before, standing out 3 to 4 times above their side lobes: a tenth of
// the shortest period of band all is a fifth of a sample, a precision at 21 kHz where a voice has
// no energy. The kick was refused later, its peak standing out 1.03 times above its "side lobes":
// the ripples that noise leaves on the flanks of its own broad peak. The drum pairs, reported
// refused on other recordings, were found then too; they stay here so that neither kind is lost
// again.
INSTANTIATE_TEST_SUITE_P (Pairs, GradedBySum, ::testing::Values (
    OfferedPair { "VoiceThroughADarkRoom", 48000.0, [] (bool isReference, bool related) { return voiceInARoom (isReference, related, 1000.0, 0.003); } },
    OfferedPair { "VoiceUnderRoomNoise", 48000.0, [] (bool isReference, bool related) { return voiceInARoom (isReference, related, 8000.0, 0.03); } },
    OfferedPair { "DrumKitAgainstAMonoCopyOfItsStereoMix", 44100.0, kitCopy },
    OfferedPair { "DrumsUnderNoiseAsLoudAsThey", 48000.0, drumsUnderNoise },
    OfferedPair { "KickWhoseLowsRoomNoiseRipples", 48000.0, kickUnderRoomNoise }),
    [] (const auto& param) { return std::string (param.param.name); });

} // namespace
