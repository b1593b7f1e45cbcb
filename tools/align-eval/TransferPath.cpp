#include "TransferPath.h"

#include "BandWeighting.h"
#include "CorrelationPeak.h"
#include "LagRefinement.h"
#include "RadixTwoFft.h"

#include <cmath>

namespace zela::eval
{
namespace
{
    using Complex = std::complex<double>;
    constexpr double pi = 3.14159265358979323846;

    Complex butterworthLowPass (Complex s, int order)
    {
        return order == 1 ? 1.0 / (s + 1.0) : 1.0 / (s * s + std::sqrt (2.0) * s + 1.0);
    }

    int orderFor (size_t length)
    {
        int order = 1;

        while ((size_t) (1 << order) < length)
            ++order;

        return order;
    }
}

Complex TransferPath::response (double hz, double sampleRate) const
{
    const double omega = 2.0 * pi * hz / sampleRate;
    Complex h = std::polar (inverted ? -gain : gain, -omega * delaySamples);

    if (lowPassHz > 0.0)
        h *= butterworthLowPass ({ 0.0, hz / lowPassHz }, lowPassOrder);

    if (highPassHz > 0.0 && hz > 0.0)
        h *= butterworthLowPass ({ 0.0, -highPassHz / hz }, highPassOrder);   // s -> 1/s turns it into a high-pass

    Complex echoes = 1.0;

    for (const auto& reflection : reflections)
        echoes += std::polar (reflection.gain, -omega * reflection.delaySamples);

    return h * echoes;
}

TrueAlignment trueAlignment (const TransferPath& path, int band, double sampleRate, int transformSize)
{
    const int size = 4 * transformSize;
    const auto edges = bandEdgesFor (band, sampleRate);
    std::vector<Complex> spectrum ((size_t) transformSize / 2), correlation ((size_t) size);

    for (int j = 1; j < transformSize / 2; ++j)
    {
        const double hz = j * sampleRate / transformSize;
        const Complex h = path.response (hz, sampleRate);
        const double magnitude = std::abs (h);

        if (magnitude > 1e-30)
            spectrum[(size_t) j] = h / magnitude * bandWeight (hz, edges, sampleRate);

        correlation[(size_t) j] = spectrum[(size_t) j];
        correlation[(size_t) (size - j)] = std::conj (spectrum[(size_t) j]);
    }

    RadixTwoFft (orderFor ((size_t) size)).inverse (correlation.data());

    const int halfWidth = 4 * (int) std::lround (sampleRate * 0.01);
    const auto peak = findCorrelationPeak (correlation, halfWidth);

    TrueAlignment truth;
    truth.delaySamples = refineLag (spectrum, transformSize, (peak.index + peak.offset) / 4.0);
    truth.inverted = peak.value < 0.0;
    truth.confidence = peak.sideLobe > 0.0 ? peak.magnitude / peak.sideLobe : 100.0;
    truth.clear = truth.confidence >= 1.8 && std::abs (peak.index) < halfWidth - 4;
    return truth;
}

std::vector<float> applyPath (const std::vector<float>& signal, const TransferPath& path, double sampleRate)
{
    const RadixTwoFft fft (orderFor (signal.size() + (size_t) (sampleRate * 0.1)));
    const int size = fft.getSize();
    std::vector<Complex> spectrum ((size_t) size);

    for (size_t i = 0; i < signal.size(); ++i)
        spectrum[i] = signal[i];

    fft.forward (spectrum.data());

    for (int k = 0; k <= size / 2; ++k)
    {
        const Complex h = path.response (k * sampleRate / size, sampleRate);
        spectrum[(size_t) k] *= k == 0 || k == size / 2 ? Complex (h.real(), 0.0) : h;

        if (k > 0 && k < size / 2)
            spectrum[(size_t) (size - k)] = std::conj (spectrum[(size_t) k]);
    }

    fft.inverse (spectrum.data());
    std::vector<float> out (signal.size());

    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (float) spectrum[i].real();

    return out;
}

} // namespace zela::eval
