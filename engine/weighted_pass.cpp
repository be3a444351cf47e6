#include "engine/weighted_pass.h"

#include <cassert>

namespace discant {

double UnitDraw(RandomSource& random) {
    const auto high = static_cast<std::uint64_t>(random.Next());      // 31 bits
    const auto low = static_cast<std::uint64_t>(random.Next()) >> 9;  // 22 bits
    return static_cast<double>((high << 22) | low) * 0x1p-53;
}

std::size_t DrawShare(std::span<const double> shares, RandomSource& random) {
    double total = 0.0;
    for (double share : shares) total += share;
    assert(total > 0.0);
    // The first share whose running sum passes r; a share of 0 (a note without a line after it)
    // is never first past it, and rounding that leaves r at the sum takes the last share above 0.
    const double r = UnitDraw(random) * total;
    std::size_t chosen = shares.size();
    double running = 0.0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (shares[i] <= 0.0) continue;
        chosen = i;
        running += shares[i];
        if (running > r) break;
    }
    assert(chosen < shares.size());
    return chosen;
}

}  // namespace discant
