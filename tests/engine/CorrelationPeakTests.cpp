#include "CorrelationPeak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using Buffer = std::vector<std::complex<double>>;

/** A circular buffer of `size` whose real part at lag m is shape (m). */
Buffer correlationOf (int size, const std::function<double (int)>& shape)
{
    Buffer buffer ((size_t) size);

    for (int m = -size / 2; m < size / 2; ++m)
        buffer[(size_t) ((m + size) % size)] = { shape (m), 0.0 };

    return buffer;
}

TEST (CorrelationPeak, ASingleLobeSpanningTheWindowHasNoSideLobe)
{
    const auto buffer = correlationOf (256, [] (int m) { return 1.0 - 0.001 * (m - 3) * (m - 3); });
    const auto peak = zela::findCorrelationPeak (buffer, 20);

    EXPECT_EQ (peak.index, 3);
    EXPECT_DOUBLE_EQ (peak.magnitude, 1.0);
    EXPECT_EQ (peak.sideLobe, 0.0);
}

TEST (CorrelationPeak, ANegativePeakAtANegativeLagIsReadFromTheEnd)
{
    const auto buffer = correlationOf (256, [] (int m) { return m == -7 ? -2.0 : (m == 10 ? 0.5 : 0.0); });
    const auto peak = zela::findCorrelationPeak (buffer, 20);

    EXPECT_EQ (peak.index, -7);
    EXPECT_EQ (peak.value, -2.0);
    EXPECT_EQ (peak.sideLobe, 0.5);
}

TEST (CorrelationPeak, EqualPeaksResolveToTheMostNegativeLag)
{
    const auto buffer = correlationOf (256, [] (int m) { return (m == -5 || m == 5) ? 1.0 : 0.0; });
    EXPECT_EQ (zela::findCorrelationPeak (buffer, 20).index, -5);
}

TEST (CorrelationPeak, PeaksOutsideTheWindowAreIgnored)
{
    const auto buffer = correlationOf (256, [] (int m) { return m == 30 ? 5.0 : (m == -20 ? 1.0 : 0.0); });
    const auto peak = zela::findCorrelationPeak (buffer, 20);

    EXPECT_EQ (peak.index, -20);
    EXPECT_EQ (peak.sideLobe, 0.0);   // the lobe runs into the window's edge; nothing lies outside it
}

TEST (CorrelationPeak, TheParabolaFindsTheVertexBetweenLags)
{
    // Samples of a parabola with its vertex at 2.3 give back 0.3 exactly.
    const auto parabola = correlationOf (256, [] (int m) { return 10.0 - 0.01 * (m - 2.3) * (m - 2.3); });
    EXPECT_NEAR (zela::findCorrelationPeak (parabola, 20).offset, 0.3, 1e-12);

}

// Within a span another signal places the source in, a stronger peak beyond the span and one of
// the other sign inside it are another source's: the peak comes from the span. Its side lobe is
// the largest before it there; what follows it there is taken for its own echoes.
TEST (CorrelationPeak, WithinASpanThePeakIsJudgedAgainstTheLobesBeforeIt)
{
    const auto buffer = correlationOf (256, [] (int m) { return m == -30 ? 5.0 : m == -6 ? 0.5 : m == 4 ? 1.0 : m == 8 ? -3.0 : m == 12 ? 0.9 : 0.0; });
    const auto peak = zela::findCorrelationPeakWithin (buffer, 40, 1.0, -10, 12);

    EXPECT_EQ (peak.index, 4);
    EXPECT_EQ (peak.value, 1.0);
    EXPECT_EQ (peak.sideLobe, 0.5);
    EXPECT_EQ (zela::findCorrelationPeakWithin (buffer, 40, 1.0, 20, 30).magnitude, -1.0);
}

TEST (CorrelationPeak, AllZeroFindsNothingPositive)
{
    const auto peak = zela::findCorrelationPeak (Buffer (64), 10);
    EXPECT_EQ (peak.magnitude, 0.0);
}

} // namespace
