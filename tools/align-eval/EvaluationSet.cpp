#include "EvaluationSet.h"

#include "BandWeighting.h"
#include "RadixTwoFft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <random>

namespace zela::eval
{
namespace
{
    using Random = std::mt19937;

    double uniform (Random& random, double low, double high)
    {
        return std::uniform_real_distribution<double> (low, high) (random);
    }

    int pick (Random& random, size_t count)
    {
        return std::uniform_int_distribution<int> (0, (int) count - 1) (random);
    }

    /** One recording started at a time, with a gain; a length above 0 cuts it there with a short fade. */
    struct Hit
    {
        double seconds = 0.0;
        int recording = 0;
        double gain = 1.0;
        double lengthSeconds = 0.0;
    };

    std::vector<float> render (const std::vector<Hit>& hits, const std::vector<Recording>& recordings, double rate, size_t length)
    {
        std::map<int, std::vector<float>> resampled;
        std::vector<float> out (length);

        for (const auto& hit : hits)
        {
            auto& source = resampled[hit.recording];

            if (source.empty())
                source = SourceLibrary::resampled (recordings[(size_t) hit.recording], rate);

            const auto start = (size_t) (hit.seconds * rate);
            const auto cut = hit.lengthSeconds > 0.0 ? std::min (source.size(), (size_t) (hit.lengthSeconds * rate)) : source.size();
            const double fade = 0.01 * rate;

            for (size_t i = 0; i < cut && start + i < length; ++i)
            {
                const double tail = (double) (cut - i) / fade;
                out[start + i] += (float) (hit.gain * std::min (1.0, tail) * source[i]);
            }
        }

        return out;
    }

    /** A rhythm part: hits on the given eighth notes of each bar, with a chance of extra ones. */
    std::vector<Hit> rhythm (Random& random, size_t recordings, double tempo, double seconds,
                             std::initializer_list<int> eighths, double extraChance, double lowGain, double highGain)
    {
        std::vector<Hit> hits;
        const double eighth = 30.0 / tempo;
        const double start = uniform (random, 0.0, 0.5);

        for (int step = 0; start + step * eighth < seconds; ++step)
        {
            const bool onPattern = std::find (eighths.begin(), eighths.end(), step % 8) != eighths.end();

            if (onPattern || uniform (random, 0.0, 1.0) < extraChance)
                hits.push_back ({ start + step * eighth + uniform (random, -0.004, 0.004), pick (random, recordings),
                                  uniform (random, lowGain, highGain) });
        }

        return hits;
    }

    /** Notes or words one after another, each cut to its length, with gaps between them. */
    std::vector<Hit> phrases (Random& random, size_t recordings, double seconds, double noteLow, double noteHigh,
                              double gapLow, double gapHigh)
    {
        std::vector<Hit> hits;

        for (double t = uniform (random, 0.0, 0.3); t < seconds;)
        {
            const double length = uniform (random, noteLow, noteHigh);
            hits.push_back ({ t, pick (random, recordings), uniform (random, 0.5, 1.0), length });
            t += length + uniform (random, gapLow, gapHigh);
        }

        return hits;
    }

    double rms (const std::vector<float>& x)
    {
        double sum = 0.0;

        for (const float v : x)
            sum += (double) v * v;

        return std::sqrt (sum / (double) std::max<size_t> (x.size(), 1));
    }

    void scaleTo (std::vector<float>& x, double targetRms)
    {
        const double current = rms (x);

        if (current > 0.0)
            for (auto& v : x)
                v = (float) (v * targetRms / current);
    }

    void normalisePeak (std::vector<float>& x, double peak)
    {
        float largest = 0.0f;

        for (const float v : x)
            largest = std::max (largest, std::abs (v));

        if (largest > 0.0f)
            for (auto& v : x)
                v = (float) (v * peak / largest);
    }

    /** Room noise at an RMS level: white noise, through a gentle one-pole low-pass unless white. */
    std::vector<float> roomNoise (Random& random, size_t length, double level, bool white)
    {
        std::normal_distribution<double> gaussian;
        std::vector<float> out (length);
        double state = 0.0;

        for (auto& v : out)
        {
            const double noise = gaussian (random);
            state = 0.9 * state + 0.1 * noise;
            v = (float) (white ? noise : 0.5 * noise + 3.0 * state);
        }

        scaleTo (out, level);
        return out;
    }

    void addInto (std::vector<float>& a, const std::vector<float>& b)
    {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            a[i] += b[i];
    }

    /** Room noise under a microphone's signal at the pair's SNR, or at -40 dBFS RMS for noise-only pairs. */
    void addNoise (std::vector<float>& microphone, Random& random, const PairSpec& spec, bool white)
    {
        const double level = spec.snrDb < -100.0 ? std::pow (10.0, -40.0 / 20.0) : rms (microphone) * std::pow (10.0, -spec.snrDb / 20.0);
        addInto (microphone, roomNoise (random, microphone.size(), level, white));
    }

    /** The sound of a role played for a while: rhythm parts for drums, lines for the others. */
    std::vector<float> perform (const SourceLibrary& library, Role role, Random& random, double tempo, double rate, size_t length)
    {
        const auto& set = library.of (role);
        const double seconds = (double) length / rate;
        std::vector<Hit> hits;

        switch (role)
        {
            case Role::kick:   hits = rhythm (random, set.size(), tempo, seconds, { 0, 3, 4 }, 0.1, 0.6, 1.0); break;
            case Role::snare:  hits = rhythm (random, set.size(), tempo, seconds, { 2, 6 }, 0.08, 0.5, 1.0); break;
            case Role::hat:    hits = rhythm (random, set.size(), tempo, seconds, { 0, 1, 2, 3, 4, 5, 6, 7 }, 0.0, 0.3, 0.8); break;
            case Role::bass:   hits = phrases (random, set.size(), seconds, 0.2, 0.8, 0.0, 0.2); break;
            case Role::music:  hits = phrases (random, set.size(), seconds, 0.8, 3.0, -0.3, 0.3); break;
            case Role::speech: hits = phrases (random, set.size(), seconds, 2.0, 2.0, 0.05, 0.5); break;
        }

        return render (hits, set, rate, length);
    }

    std::vector<float> whiteNoise (Random& random, size_t length)
    {
        std::normal_distribution<double> gaussian;
        std::vector<float> out (length);

        for (auto& v : out)
            v = (float) (0.1 * gaussian (random));

        return out;
    }

    struct Sources
    {
        std::vector<Role> own, bleed;
        double referenceBleedDb = 3.0;   ///< how much louder the bleed is in the reference
    };

    Sources sourcesOf (Category category)
    {
        switch (category)
        {
            case Category::kickInOut:      return { { Role::kick }, { Role::hat, Role::snare }, 6.0 };
            case Category::snareTopBottom: return { { Role::snare }, { Role::hat, Role::kick }, 3.0 };
            case Category::overheadClose:  return { { Role::snare }, { Role::kick, Role::hat }, 12.0 };
            case Category::bassDiAmp:      return { { Role::bass }, { Role::kick, Role::snare }, 6.0 };
            case Category::roomClose:      return { { Role::music }, { Role::hat, Role::snare }, 6.0 };
            case Category::speech:         return { { Role::speech }, { Role::music }, 6.0 };
            case Category::noise:
            case Category::unrelated:      break;
        }

        return {};
    }

    void addReflections (TransferPath& path, Random& random, int count, double firstMs, double lastMs,
                         double lowGain, double highGain, double rate)
    {
        for (int i = 0; i < count; ++i)
            path.reflections.push_back ({ uniform (random, firstMs, lastMs) * rate / 1000.0, uniform (random, lowGain, highGain) });
    }

    /** The early reflections a category's reference microphone hears a source with. */
    void addReflectionsOf (Category category, TransferPath& path, Random& random, double rate)
    {
        switch (category)
        {
            case Category::kickInOut:      addReflections (path, random, 2, 0.3, 3.0, 0.2, 0.5, rate); break;
            case Category::snareTopBottom: addReflections (path, random, 1, 1.0, 4.0, 0.2, 0.4, rate); break;
            case Category::overheadClose:  addReflections (path, random, 3, 2.0, 9.0, 0.2, 0.5, rate); break;
            case Category::bassDiAmp:      addReflections (path, random, 1, 1.0, 3.0, 0.2, 0.4, rate); break;
            case Category::roomClose:      addReflections (path, random, 4, 2.0, 12.0, 0.3, 0.6, rate); break;
            case Category::speech:         addReflections (path, random, 3, 1.0, 8.0, 0.2, 0.5, rate); break;
            case Category::noise:
            case Category::unrelated:      break;
        }
    }

    /** The own source's path for a category: the filters and echoes of that pair of microphones. */
    TransferPath ownPath (Category category, Random& random, double rate)
    {
        TransferPath path;
        path.delaySamples = uniform (random, -8.0, 8.0) * rate / 1000.0;
        path.inverted = uniform (random, 0.0, 1.0) < 0.5;
        path.gain = uniform (random, 0.5, 1.5);

        switch (category)
        {
            case Category::kickInOut:      path.lowPassHz = uniform (random, 1500.0, 6000.0); break;
            case Category::snareTopBottom: path.highPassHz = uniform (random, 150.0, 400.0); break;
            case Category::overheadClose:  path.lowPassHz = uniform (random, 4000.0, 10000.0); break;
            case Category::bassDiAmp:
                path.highPassHz = uniform (random, 60.0, 120.0);
                path.lowPassHz = uniform (random, 2500.0, 5000.0);
                path.lowPassOrder = 2;
                break;
            case Category::roomClose:      path.lowPassHz = uniform (random, 3000.0, 8000.0); break;
            case Category::speech:         path.lowPassHz = uniform (random, 4000.0, 10000.0); break;
            case Category::noise:
            case Category::unrelated:      break;
        }

        addReflectionsOf (category, path, random, rate);
        return path;
    }

    /** More of what real microphones add: echoes, and a further filter where the path has none. */
    void widen (TransferPath& path, Random& random, double rate)
    {
        if (uniform (random, 0.0, 1.0) < 0.5)
            addReflections (path, random, 1 + pick (random, 4), 1.0, 8.0, std::pow (10.0, -15.0 / 20.0), std::pow (10.0, -4.0 / 20.0), rate);

        const double filter = uniform (random, 0.0, 1.0);

        if (filter < 1.0 / 6.0 && path.lowPassHz == 0.0)
            path.lowPassHz = uniform (random, 2000.0, 12000.0);
        else if (filter >= 1.0 / 6.0 && filter < 1.0 / 3.0 && path.highPassHz == 0.0)
            path.highPassHz = uniform (random, 40.0, 200.0);
    }

    /** The coherent cross-power a source shares between the two microphones in a band (Hann frames). */
    double coherentPower (const std::vector<float>& inTrack, const std::vector<float>& inReference, int band, double rate)
    {
        const int order = 13;
        const RadixTwoFft transform (order);
        const int n = transform.getSize();
        std::vector<std::complex<double>> cross ((size_t) n / 2), t ((size_t) n), r ((size_t) n);
        const auto edges = bandEdgesFor (band, rate);
        constexpr double pi = 3.14159265358979323846;

        for (size_t start = 0; start + (size_t) n <= inTrack.size(); start += (size_t) n / 2)
        {
            for (int i = 0; i < n; ++i)
            {
                const double w = 0.5 - 0.5 * std::cos (2.0 * pi * i / n);
                t[(size_t) i] = inTrack[start + (size_t) i] * w;
                r[(size_t) i] = inReference[start + (size_t) i] * w;
            }

            transform.forward (t.data());
            transform.forward (r.data());

            for (size_t k = 1; k < cross.size(); ++k)
                cross[k] += std::conj (t[k]) * r[k];
        }

        double sum = 0.0;

        for (size_t k = 1; k < cross.size(); ++k)
            sum += bandWeight ((double) k * rate / n, edges, rate) * std::abs (cross[k]);

        return sum;
    }

    int bandFor (Category category, int choice)
    {
        switch (category)
        {
            case Category::kickInOut:
            case Category::bassDiAmp:      return choice == 0 ? 0 : 1;
            case Category::snareTopBottom:
            case Category::speech:         return choice == 0 ? 0 : 2;
            case Category::overheadClose:
            case Category::roomClose:
            case Category::noise:
            case Category::unrelated:      break;
        }

        return 0;
    }

    int transformSizeFor (double rate)
    {
        return rate <= 50000.0 ? 4096 : 8192;
    }

    constexpr Role unrelatedRoles[] = { Role::kick, Role::snare, Role::bass, Role::music, Role::speech };
}

const char* categoryName (Category category)
{
    switch (category)
    {
        case Category::kickInOut:      return "kick in/out";
        case Category::snareTopBottom: return "snare top/bottom";
        case Category::overheadClose:  return "overhead/close";
        case Category::bassDiAmp:      return "bass DI/amp";
        case Category::roomClose:      return "room/close";
        case Category::speech:         return "speech";
        case Category::noise:          return "broadband noise";
        case Category::unrelated:      return "unrelated";
    }

    return "?";
}

EvaluationSet::EvaluationSet (const SourceLibrary& l, unsigned s, double secondsLong, bool echoed)
    : library (l), seed (s), seconds (secondsLong), echoedBleed (echoed)
{
}

EvaluationPair EvaluationSet::make (Category category, int index) const
{
    Random random (seed * 7919u + (unsigned) category * 100003u + (unsigned) index);
    EvaluationPair pair;
    auto& spec = pair.spec;
    spec.category = category;
    spec.index = index;
    spec.sampleRate = (const double[]) { 44100.0, 48000.0, 96000.0 }[index % 3];
    spec.snrDb = (const double[]) { 30.0, 20.0, 10.0 }[(index / 3) % 3];
    spec.band = bandFor (category, (index / 18) % 2);

    const double rate = spec.sampleRate;
    const auto length = (size_t) (seconds * rate);
    const double tempo = uniform (random, 80.0, 140.0);
    std::vector<float> own, bleed, referenceOwn;

    if (category == Category::unrelated)
    {
        pair.related = false;
        const int kind = index % 5;
        const Role a = unrelatedRoles[(size_t) (index / 5) % 5];
        const Role b = unrelatedRoles[(size_t) (index / 5 + 1 + (size_t) index % 3) % 5];
        spec.path = ownPath (Category::roomClose, random, rate);

        if (kind == 0)        // two takes of the same part
        {
            own = perform (library, a, random, tempo, rate, length);
            referenceOwn = applyPath (perform (library, a, random, tempo * uniform (random, 0.97, 1.03), rate, length), spec.path, rate);
        }
        else if (kind == 1)   // two different instruments
        {
            own = perform (library, a, random, tempo, rate, length);
            referenceOwn = applyPath (perform (library, b, random, tempo, rate, length), spec.path, rate);
        }
        else if (kind == 2)   // room noise only, above the level floor
        {
            own.assign (length, 0.0f);
            referenceOwn.assign (length, 0.0f);
            spec.snrDb = -1000.0;
        }
        else if (kind == 3)   // the same sound, further apart than the search window
        {
            own = perform (library, a, random, tempo, rate, length);
            spec.path.reflections.clear();
            spec.path.delaySamples = (uniform (random, 0.0, 1.0) < 0.5 ? -1.0 : 1.0) * uniform (random, 15.0, 40.0) * rate / 1000.0;
            referenceOwn = applyPath (own, spec.path, rate);
        }
        else                  // kick and snare of the same beat: rhythmically alike, acoustically not
        {
            Random beat (random());
            Random same = beat;
            own = perform (library, Role::kick, beat, tempo, rate, length);
            referenceOwn = applyPath (perform (library, Role::snare, same, tempo, rate, length), spec.path, rate);
        }

        normalisePeak (own, 0.5);
        normalisePeak (referenceOwn, 0.5);
    }
    else
    {
        const auto sources = sourcesOf (category);

        if (category == Category::noise)
        {
            own = whiteNoise (random, length);
            spec.path.delaySamples = uniform (random, -8.0, 8.0) * rate / 1000.0;
            spec.path.inverted = uniform (random, 0.0, 1.0) < 0.5;
            bleed.assign (length, 0.0f);
        }
        else
        {
            own = perform (library, sources.own.front(), random, tempo, rate, length);
            spec.bleedDb = uniform (random, -30.0, -10.0);

            if (index % 4 == 3)   // a source that stops well below the band's top
            {
                spec.sourceLowPassHz = uniform (random, 2000.0, 6000.0);
                TransferPath lowPass;
                lowPass.lowPassHz = spec.sourceLowPassHz;
                lowPass.lowPassOrder = 2;
                own = applyPath (own, lowPass, rate);
            }

            normalisePeak (own, 0.5);
            bleed.assign (length, 0.0f);

            for (const auto role : sources.bleed)
                addInto (bleed, perform (library, role, random, tempo, rate, length));

            scaleTo (bleed, rms (own) * std::pow (10.0, spec.bleedDb / 20.0));
            spec.path = ownPath (category, random, rate);
            widen (spec.path, random, rate);
        }

        auto& bleedPath = spec.bleedPath;
        bleedPath.delaySamples = std::clamp (spec.path.delaySamples + (uniform (random, 0.0, 1.0) < 0.5 ? -1.0 : 1.0)
                                                 * uniform (random, 0.5, 4.0) * rate / 1000.0, -9.5 * rate / 1000.0, 9.5 * rate / 1000.0);
        bleedPath.inverted = spec.path.inverted;
        bleedPath.gain = std::pow (10.0, (sources.referenceBleedDb + uniform (random, -2.0, 2.0)) / 20.0) * spec.path.gain;
        bleedPath.lowPassHz = uniform (random, 5000.0, 12000.0);

        if (echoedBleed)
            addReflectionsOf (category, bleedPath, random, rate);

        referenceOwn = applyPath (own, spec.path, rate);
        pair.ownSource = own;

        if (category != Category::noise)
        {
            const auto bleedInReference = applyPath (bleed, bleedPath, rate);
            pair.ambiguous = coherentPower (bleed, bleedInReference, spec.band, rate) > coherentPower (own, referenceOwn, spec.band, rate);
            addInto (own, bleed);
            addInto (referenceOwn, bleedInReference);
        }

        pair.truth = trueAlignment (spec.path, spec.band, rate, transformSizeFor (rate));
    }

    pair.track = std::move (own);
    pair.reference = std::move (referenceOwn);
    addNoise (pair.track, random, spec, category == Category::noise);
    addNoise (pair.reference, random, spec, category == Category::noise);
    return pair;
}

} // namespace zela::eval
