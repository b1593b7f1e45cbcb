#include "RadixTwoFft.h"

#include <cmath>
#include <utility>

namespace zela
{

RadixTwoFft::RadixTwoFft (int order)
    : size (1 << order),
      bitReversed ((size_t) size),
      twiddles ((size_t) (size / 2))
{
    for (int i = 0; i < size; ++i)
    {
        int reversed = 0;

        for (int bit = 0; bit < order; ++bit)
            reversed |= ((i >> bit) & 1) << (order - 1 - bit);

        bitReversed[(size_t) i] = reversed;
    }

    const double pi = 3.14159265358979323846;

    for (int k = 0; k < size / 2; ++k)
    {
        const double angle = -2.0 * pi * k / size;
        twiddles[(size_t) k] = { std::cos (angle), std::sin (angle) };
    }
}

void RadixTwoFft::forward (Complex* data) const noexcept
{
    transform<false> (data);
}

void RadixTwoFft::inverse (Complex* data) const noexcept
{
    transform<true> (data);

    const double scale = 1.0 / size;

    for (int i = 0; i < size; ++i)
        data[i] *= scale;
}

template <bool conjugateTwiddles>
void RadixTwoFft::transform (Complex* data) const noexcept
{
    for (int i = 0; i < size; ++i)
        if (i < bitReversed[(size_t) i])
            std::swap (data[i], data[bitReversed[(size_t) i]]);

    for (int length = 2; length <= size; length *= 2)
    {
        const int half = length / 2;
        const int step = size / length;

        for (int start = 0; start < size; start += length)
        {
            for (int j = 0; j < half; ++j)
            {
                const auto w = conjugateTwiddles ? std::conj (twiddles[(size_t) (j * step)])
                                                 : twiddles[(size_t) (j * step)];
                auto& upper = data[start + j];
                auto& lower = data[start + j + half];

                // Written out rather than with operator*, which checks for NaN/Inf on every product.
                const Complex t { w.real() * lower.real() - w.imag() * lower.imag(),
                                  w.real() * lower.imag() + w.imag() * lower.real() };
                lower = upper - t;
                upper += t;
            }
        }
    }
}

} // namespace zela
