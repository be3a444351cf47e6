#pragma once

// The number of lines in the species after the first, exact in every digit. A 15-bar
// third-species exercise has 57 slots, each of up to 59 pitches or the rest: with every rule off
// that is 60^57 lines, about 2^337, past the 128 bits that first species counts in; a florid line
// has as many quarter cells, the weak ones holding also some 230 eighth pairs, about 2^400. So
// the count is an unsigned integer of 512 bits, and only what the search needs of one: sums,
// differences, comparison, decimal digits and a uniform draw below a bound.

#include <array>
#include <compare>
#include <cstdint>
#include <string>

#include "engine/random_source.h"

namespace discant {

class WideCount {
  public:
    static constexpr int kWords = 8;

    WideCount() = default;
    WideCount(std::uint64_t value) : words_{value} {}  // NOLINT: a count from a small number

    WideCount& operator+=(const WideCount& other);
    WideCount& operator-=(const WideCount& other);  // never below zero
    friend WideCount operator+(WideCount a, const WideCount& b) { return a += b; }
    friend bool operator==(const WideCount&, const WideCount&) = default;
    friend std::strong_ordering operator<=>(const WideCount& a, const WideCount& b);

    bool IsZero() const { return *this == WideCount{}; }
    std::string Digits() const;
    double Approximate() const;                      // for figures, never for decisions
    std::uint64_t Low() const { return words_[0]; }  // the count modulo 2^64

    // A count drawn uniformly below `bound` (> 0).
    static WideCount Below(const WideCount& bound, RandomSource& random);

  private:
    std::array<std::uint64_t, kWords> words_{};  // the lowest first
};

}  // namespace discant
