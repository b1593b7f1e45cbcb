#pragma once

namespace zela
{

/** The pass band of an analysis band, in Hz. */
struct BandEdges
{
    double low = 30.0;
    double high = 21600.0;
};

/** The edges of an `AnalysisBand` number; any number other than lows or mids-highs means all. */
BandEdges bandEdgesFor (int band, double sampleRate) noexcept;

/**
    How much a frequency counts in the correlation: 1 inside the band, a raised-cosine rise over the
    half octave below the low edge (on a logarithmic axis), a raised-cosine fall from the high edge
    to min(high x sqrt 2, Nyquist) (on a linear axis), and 0 elsewhere.
*/
double bandWeight (double frequency, BandEdges edges, double sampleRate) noexcept;

} // namespace zela
