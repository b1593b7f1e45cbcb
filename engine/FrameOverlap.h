#pragma once

namespace zela
{

/** The overlap of a Hann frame with itself shifted by a lag, and its first two derivatives. */
struct FrameOverlap
{
    double value = 1.0, slope = 0.0, curvature = 0.0;
};

/**
    sum w[n] w[n + lag] / sum w[n]^2 for a Hann window of a frame length (continuous form):
    the factor by which frame-by-frame analysis scales the cross-correlation at that lag. It
    falls away from lag 0, which pulls a broad correlation peak toward 0 unless divided out.
*/
FrameOverlap hannOverlap (double lag, int frameLength) noexcept;

} // namespace zela
