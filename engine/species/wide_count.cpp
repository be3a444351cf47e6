/*
 * Does the arithmetic of a 512-bit unsigned count on eight 64-bit words, the lowest first. Sums
 * and differences run upwards with a carry or borrow; comparison, division and the floating-point
 * figure start at the top word. The random draw builds on the comparison, rejecting values until
 * one lies below the bound.
 */
#include "engine/species/wide_count.h"

#include <algorithm>
#include <bit>

namespace discant {

namespace {
__extension__ typedef unsigned __int128 DoubleWord;
}  // namespace

WideCount& WideCount::operator+=(const WideCount& other) {
    std::uint64_t carry = 0;
    for (int i = 0; i < kWords; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Two words and a carry of 1 fit easily in 128 bits. A carry out of the top word is
        // dropped.
        const DoubleWord sum = static_cast<DoubleWord>(words_[k]) + other.words_[k] + carry;
        words_[k] = static_cast<std::uint64_t>(sum);
        carry = static_cast<std::uint64_t>(sum >> 64);
    }
    return *this;
}

WideCount& WideCount::operator-=(const WideCount& other) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < kWords; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::uint64_t a = words_[k], b = other.words_[k];
        words_[k] = a - b - borrow;
        // Equal words with a borrow pending borrow again: 5 - 5 - 1 wraps to 2^64 - 1.
        borrow = (a < b || (a == b && borrow != 0)) ? 1 : 0;
    }
    return *this;
}

std::strong_ordering operator<=>(const WideCount& a, const WideCount& b) {
    for (int i = WideCount::kWords - 1; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        if (a.words_[k] != b.words_[k]) return a.words_[k] <=> b.words_[k];
    }
    return std::strong_ordering::equal;
}

std::string WideCount::Digits() const {
    // Divides by 10^18 word by word, the remainders giving eighteen digits at a time.
    constexpr std::uint64_t kChunk = 1'000'000'000'000'000'000ull;
    WideCount rest = *this;
    std::string digits;
    do {
        DoubleWord remainder = 0;
        for (int i = kWords - 1; i >= 0; --i) {
            const auto k = static_cast<std::size_t>(i);
            // The remainder is below 10^18, so the quotient fits in one word.
            const DoubleWord value = (remainder << 64) | rest.words_[k];
            rest.words_[k] = static_cast<std::uint64_t>(value / kChunk);
            remainder = value % kChunk;
        }
        std::string chunk = std::to_string(static_cast<std::uint64_t>(remainder));
        // Only the leading chunk goes without its zeros.
        if (!rest.IsZero()) chunk.insert(0, 18 - chunk.size(), '0');
        digits.insert(0, chunk);
    } while (!rest.IsZero());
    return digits;
}

double WideCount::Approximate() const {
    double value = 0;
    for (int i = kWords - 1; i >= 0; --i)
        value = value * 18446744073709551616.0 +
                static_cast<double>(words_[static_cast<std::size_t>(i)]);
    return value;
}

WideCount WideCount::Below(const WideCount& bound, RandomSource& random) {
    int top = kWords - 1;
    while (top > 0 && bound.words_[static_cast<std::size_t>(top)] == 0) --top;
    // The bit length of the bound: 5 gives 3.
    const int bits = 64 * top + 64 - std::countl_zero(bound.words_[static_cast<std::size_t>(top)]);
    for (;;) {
        WideCount r;
        for (int bit = 0; bit < bits; bit += 31) {
            const auto draw = static_cast<std::uint64_t>(random.Next()) & 0x7fffffffu;
            const auto k = static_cast<std::size_t>(bit / 64);
            const int shift = bit % 64;
            r.words_[k] |= draw << shift;
            // At shift 62 a draw leaves 2 bits here and 29 for the next word.
            if (shift > 33 && k + 1 < kWords) r.words_[k + 1] |= draw >> (64 - shift);
        }
        for (int i = 0; i < kWords; ++i) {
            const int low = 64 * i;
            auto& word = r.words_[static_cast<std::size_t>(i)];
            if (bits <= low)
                word = 0;
            else if (bits < low + 64)
                word &= (std::uint64_t{1} << (bits - low)) - 1;
        }
        // The bound has its top bit set, so at least half of the values pass. A bound of zero
        // would never end the loop.
        if (r < bound) return r;
    }
}

}  // namespace discant
