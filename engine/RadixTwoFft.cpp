/*
 * Computes the transform from two tables built once: the bit-reversed index of each position and
 * the twiddles of half a turn. forward() and inverse() share transform(), which reorders the data
 * and then merges blocks of doubling length until one spans the whole array; inverse() conjugates
 * the twiddles and scales afterwards.
 */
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

        // With order 3, index 3 (binary 011) becomes 6 (110).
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
    // Reversal is its own inverse, so each pair is swapped only from its lower index; a second
    // swap would undo the first.
    for (int i = 0; i < size; ++i)
        if (i < bitReversed[(size_t) i])
            std::swap (data[i], data[bitReversed[(size_t) i]]);

    // The butterflies work on the interleaved doubles that std::complex guarantees: written
    // through std::complex references the loop ran about six times slower with GCC.
    auto* x = reinterpret_cast<double*> (data);
    const auto* w = reinterpret_cast<const double*> (twiddles.data());
    const double sign = conjugateTwiddles ? -1.0 : 1.0;

    for (int length = 2; length <= size; length *= 2)
    {
        const int half = length / 2;
        // Shorter blocks stride through the full-size table: for size 8 and length 4, step 2 picks
        // twiddles 0 and 2.
        const int step = size / length;

        for (int start = 0; start < size; start += length)
        {
            double* upper = x + 2 * start;
            double* lower = x + 2 * (start + half);

            for (int j = 0; j < half; ++j)
            {
                const double wr = w[2 * j * step], wi = sign * w[2 * j * step + 1];
                const double lr = lower[2 * j], li = lower[2 * j + 1];
                const double tr = wr * lr - wi * li, ti = wr * li + wi * lr;
                const double ur = upper[2 * j], ui = upper[2 * j + 1];

                lower[2 * j] = ur - tr;
                lower[2 * j + 1] = ui - ti;
                upper[2 * j] = ur + tr;
                upper[2 * j + 1] = ui + ti;
            }
        }
    }
}

} // namespace zela
