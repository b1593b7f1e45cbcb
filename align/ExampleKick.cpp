#include "ExampleKick.h"

#include <cmath>

namespace zela::align
{
namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double beatSeconds = 0.25;

    /** One hit, t seconds after it starts: a sine falling from 150 Hz to 50 Hz, and a short click. */
    double kickAt (double t)
    {
        if (t < 0.0)
            return 0.0;

        const double sweep = 0.03;
        const double phase = 2.0 * pi * (50.0 * t + 100.0 * sweep * (1.0 - std::exp (-t / sweep)));
        const double body = std::exp (-t / 0.18) * std::sin (phase);
        const double click = 0.3 * std::exp (-t / 0.004) * std::sin (2.0 * pi * 2500.0 * t);
        return 0.8 * body + click;
    }
}

std::vector<float> recordKick (const KickPattern& pattern, double lateBySamples, double gain)
{
    const int length = (int) (pattern.sampleRate * pattern.seconds);
    std::vector<float> signal ((size_t) length);

    for (int i = 0; i < length; ++i)
    {
        const double t = (i - lateBySamples) / pattern.sampleRate;
        const double sinceBeat = std::fmod (t + beatSeconds, beatSeconds);   // the hit that sounds now
        const double sincePrevious = sinceBeat + beatSeconds;                 // and the tail of the one before
        signal[(size_t) i] = (float) (gain * (kickAt (t >= 0.0 ? sinceBeat : t) + (t >= beatSeconds ? kickAt (sincePrevious) : 0.0)));
    }

    return signal;
}

} // namespace zela::align
