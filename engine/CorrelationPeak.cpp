/*
 * Picks one lag out of a circular correlation and measures how clearly it stands out. Each search
 * wraps the buffer in a reader that accepts negative lags, chooses a lag, refines it with a
 * parabola, traces the main lobe around it and takes the largest magnitude left outside as the
 * side lobe. The plain search accepts the largest magnitude of either sign, even on the window's
 * edge, while the other two want a true local maximum of a given sign. Nothing is kept between
 * calls.
 */
#include "CorrelationPeak.h"

#include <algorithm>
#include <cmath>

namespace zela
{
namespace
{
    /** |r| at a lag, read circularly. */
    class LagReader
    {
    public:
        // Keeps a reference, not a copy, so the correlation must outlive the reader.
        explicit LagReader (const std::vector<std::complex<double>>& c) noexcept
            : correlation (c), size ((int) c.size()) {}

        // In C++ the remainder keeps the lag's sign: with size 1024, lag -3 gives -3, then 1021.
        // Adding size first keeps the index from going negative.
        double signedAt (int lag) const noexcept { return correlation[(size_t) ((size + lag % size) % size)].real(); }
        double at (int lag) const noexcept       { return std::abs (signedAt (lag)); }

    private:
        const std::vector<std::complex<double>>& correlation;
        int size;
    };

    // Vertex of the parabola through three magnitudes. With 0.6, 1.0 and 0.8, d is -0.6 and the
    // offset 0.5 * -0.2 / -0.6 = +0.17, toward the larger neighbour. Three equal values give d = 0
    // and no offset.
    double parabolicOffset (const LagReader& r, int index, double best) noexcept
    {
        const double a = r.at (index - 1), b = r.at (index + 1);
        const double d = a - 2.0 * best + b;

        if (std::abs (d) > 1e-30)
            return std::clamp (0.5 * (a - b) / d, -0.5, 0.5);

        return 0.0;
    }

    struct Lobe { int left, right; };

    /** How far the lobe of a peak reaches in one direction (step +1 or -1): down to the first
        valley, and on over each maximum of the same sign that rises from its valley by less than
        `ripple` and stays under the peak. */
    int lobeEdge (const LagReader& r, int index, int step, int halfWidth, double ripple) noexcept
    {
        const double sign = r.signedAt (index) < 0.0 ? -1.0 : 1.0;
        const auto inside = [&] (int m) { return std::abs (m + step) <= halfWidth; };
        int edge = index;

        for (;;)
        {
            while (inside (edge) && r.at (edge + step) < r.at (edge))
                edge += step;

            int top = edge;

            while (inside (top) && r.at (top + step) >= r.at (top) && sign * r.signedAt (top + step) > 0.0)
                top += step;

            // With ripple 0.05, a climb from 0.70 to 0.73 is passed over, but one to 0.80 ends the
            // lobe at the valley. With ripple 0 the first valley always ends it. The last test
            // stops a descent that has already crossed zero from joining a later lobe of the
            // peak's sign.
            if (top == edge || r.at (top) - r.at (edge) >= ripple || r.at (top) > r.at (index) || sign * r.signedAt (edge) <= 0.0)
                return edge;

            // Each further round starts beyond the last valley, so the walk ends at halfWidth at
            // the latest.
            edge = top;
        }
    }

    Lobe mainLobe (const LagReader& r, int index, int halfWidth, double ripple) noexcept
    {
        return { lobeEdge (r, index, -1, halfWidth, ripple), lobeEdge (r, index, +1, halfWidth, ripple) };
    }

    // Passing the same lobe twice excludes just that one; an empty range gives 0.
    double largestOutsideLobes (const LagReader& r, Lobe a, Lobe b, int first, int last) noexcept
    {
        double sideLobe = 0.0;

        for (int m = first; m <= last; ++m)
            if ((m < a.left || m > a.right) && (m < b.left || m > b.right))
                sideLobe = std::max (sideLobe, r.at (m));

        return sideLobe;
    }

    double largestOutsideLobes (const LagReader& r, Lobe a, Lobe b, int halfWidth) noexcept
    {
        return largestOutsideLobes (r, a, b, -halfWidth, halfWidth);
    }

    /** The strongest local maximum of one sign among lags first .. last, more than apart from passed. */
    CorrelationPeak strongestMaximum (const LagReader& r, double sign, int first, int last, int passed, int apart) noexcept
    {
        CorrelationPeak peak;

        for (int m = first; m <= last; ++m)
        {
            const double v = sign * r.signedAt (m);
            // Strict on the left only, so a flat top counts once, at its first lag. The neighbours
            // may lie outside first .. last, which keeps a slope cut off by the range from passing
            // as a maximum.
            const bool isMaximum = v > sign * r.signedAt (m - 1) && v >= sign * r.signedAt (m + 1);

            if (isMaximum && v > peak.magnitude && std::abs (m - passed) > apart)
            {
                peak.magnitude = v;
                peak.index = m;
            }
        }

        // The search starts from -1, so a maximum below zero can get this far; it is no peak of
        // the wanted sign.
        if (peak.magnitude <= 0.0)
            return {};

        peak.value = r.signedAt (peak.index);
        peak.offset = parabolicOffset (r, peak.index, peak.magnitude);
        return peak;
    }
}

CorrelationPeak findCorrelationPeak (const std::vector<std::complex<double>>& correlation, int halfWidth, double ripple) noexcept
{
    CorrelationPeak peak;

    // The reader divides by the size, so an empty buffer has to leave before any lag is read.
    if (correlation.empty())
        return peak;

    const LagReader r (correlation);

    for (int m = -halfWidth; m <= halfWidth; ++m)
    {
        if (r.at (m) > peak.magnitude)
        {
            peak.magnitude = r.at (m);
            peak.index = m;
        }
    }

    peak.value = r.signedAt (peak.index);
    peak.offset = parabolicOffset (r, peak.index, peak.magnitude);
    const auto lobe = mainLobe (r, peak.index, halfWidth, ripple);
    peak.sideLobe = largestOutsideLobes (r, lobe, lobe, halfWidth);
    return peak;
}

CorrelationPeak findCorrelationPeakBeside (const std::vector<std::complex<double>>& correlation, int halfWidth, double sign,
                                           int passed, int apart, int centre, int reach, double ripple) noexcept
{
    const LagReader r (correlation);
    auto peak = strongestMaximum (r, sign, std::max (-halfWidth, centre - reach), std::min (halfWidth, centre + reach), passed, apart);

    if (peak.magnitude > 0.0)
    {
        // For a peak at 40 and passed at 10, halfWay is 15 and lags -5 .. 25 are left out.
        const int halfWay = std::abs (peak.index - passed) / 2;
        peak.sideLobe = largestOutsideLobes (r, mainLobe (r, peak.index, halfWidth, ripple), { passed - halfWay, passed + halfWay }, halfWidth);
    }

    return peak;
}

CorrelationPeak findCorrelationPeakWithin (const std::vector<std::complex<double>>& correlation, int halfWidth, double sign,
                                           int first, int last, double ripple) noexcept
{
    const LagReader r (correlation);
    first = std::max (first, -halfWidth);
    last = std::min (last, halfWidth);
    // An apart of -1 is below every distance, so no lag is excluded and the value given for passed
    // has no effect.
    auto peak = strongestMaximum (r, sign, first, last, first, -1);

    if (peak.magnitude > 0.0)
    {
        const auto lobe = mainLobe (r, peak.index, halfWidth, ripple);
        // A lobe that reaches back to first leaves no lags to scan, and the side lobe is 0.
        peak.sideLobe = largestOutsideLobes (r, lobe, lobe, first, lobe.left - 1);
    }

    return peak;
}

} // namespace zela
