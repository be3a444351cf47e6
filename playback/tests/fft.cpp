/*
 * Computes the unscaled forward transform in two passes: the first reorders the data, the second
 * merges neighbouring blocks of doubling length.
 */
#include "playback/tests/fft.h"

#include <bit>
#include <cassert>
#include <numbers>
#include <utility>

namespace discant::analysis {

void Fft(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    assert(std::has_single_bit(n));
    // j is i with its bits reversed, counted up from the top bit: for n = 8 it runs 4, 2, 6, 1, 5,
    // 3, 7.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j |= bit;
        // Each pair is exchanged once; a second swap at i > j would undo the first.
        if (i < j) std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> twiddle(1);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

}  // namespace discant::analysis
