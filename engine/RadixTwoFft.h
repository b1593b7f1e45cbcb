#pragma once

#include <complex>
#include <vector>

namespace zela
{

/**
    An in-place complex transform of a power-of-two size, iterative and decimating in time.

    forward() computes X[k] = sum x[n] exp(-2 pi i k n / size); inverse() uses exp(+2 pi i k n / size)
    and scales by 1 / size, so inverse (forward (x)) == x. The tables are built by the constructor,
    so the transforms themselves never allocate.
*/
class RadixTwoFft
{
public:
    using Complex = std::complex<double>;

    /** Builds the tables for size = 2^order. */
    explicit RadixTwoFft (int order);

    /** Transforms `getSize()` values in place. */
    void forward (Complex* data) const noexcept;

    /** Transforms `getSize()` values in place and scales them by 1 / size. */
    void inverse (Complex* data) const noexcept;

    int getSize() const noexcept { return size; }

private:
    template <bool conjugateTwiddles>
    void transform (Complex* data) const noexcept;

    int size;
    std::vector<int> bitReversed;
    std::vector<Complex> twiddles;
};

} // namespace zela
