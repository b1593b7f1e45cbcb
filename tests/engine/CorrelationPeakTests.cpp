#include "CorrelationPeak.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A broad peak whose right flank noise has rippled (a valley at lag 5 of 0.85, a maximum at 6 of
// 0.89), then a lobe of its own at lag 30 (0.5). A maximum that rises from its valley by less than
// the ripple allowed belongs to the peak's lobe; one that rises further, or one of the other sign,
// is a side lobe.
struct RippledLobe
{
    const char* name;
    double ripple;
    bool otherSign;
    double sideLobe;
};

void PrintTo (const RippledLobe& c, std::ostream* os) { *os << c.name; }

class CorrelationPeakRipples : public ::testing::TestWithParam<RippledLobe> {};

TEST_P (CorrelationPeakRipples, OnlyALobeThatRisesClearOfItsValleyIsASideLobe)
{
    const auto c = GetParam();
    const double sign = c.otherSign ? -1.0 : 1.0;
    const auto buffer = correlationOf (256, [sign] (int m)
    {
        if (m == 30)
            return 0.5;

        if (m < 0)
            return std::max (0.0, 1.0 - 0.05 * -m);

        if (m <= 5)
            return 1.0 - 0.03 * m;

        return sign * std::max (0.0, 0.89 - 0.06 * (m - 6));
    });

    const auto peak = zela::findCorrelationPeak (buffer, 40, c.ripple);
    EXPECT_EQ (peak.index, 0);
    EXPECT_NEAR (peak.sideLobe, c.sideLobe, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (Flanks, CorrelationPeakRipples, ::testing::Values (
    RippledLobe { "NoRippleAllowed", 0.0, false, 0.89 },
    RippledLobe { "ARippleUnderWhatIsAllowed", 0.05, false, 0.5 },
    RippledLobe { "ARiseBeyondWhatIsAllowed", 0.03, false, 0.89 },
    RippledLobe { "AMaximumOfTheOtherSign", 1.0, true, 0.89 }),
    [] (const auto& param) { return std::string (param.param.name); });

TEST (CorrelationPeak, AllZeroFindsNothingPositive)
{
    const auto peak = zela::findCorrelationPeak (Buffer (64), 10);
    EXPECT_EQ (peak.magnitude, 0.0);
}

} // namespace
