#pragma once

// A radix-2 FFT, enough for looking at a few seconds of rendered sound in a test.

#include <complex>
#include <vector>

namespace discant::analysis {

// Transforms `data` in place; its size must be a power of two.
void Fft(std::vector<std::complex<double>>& data);

}  // namespace discant::analysis
