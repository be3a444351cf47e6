#pragma once

// Why a cantus has no soprano, or how many it has: how far any soprano gets, and every single
// change of a rule switch or of the key mode that gives sopranos, each counted exactly.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/line_count.h"

namespace discant {

struct Relaxation {
    int rule;
    bool on;  // the switch as changed: off for a requirement lifted, on for a permission granted
    LineCount count;
};

struct ModeCount {
    std::int16_t mode;
    LineCount count;
};

struct Explanation {
    bool solvable = false;
    LineCount count = 0;
    int reach = 0;  // how many positions from the first on a soprano can fill at most
    // Where an interval must be allowed, no allowing rule is in force.
    bool noIntervalAllowed = false;
    std::vector<Relaxation> relaxations;  // by rule number; only changes that give sopranos
    std::vector<ModeCount> modes;         // the other key modes with sopranos, in mode order
};

// Once `abandoned` is set (from another thread), no further count begins and the explanation
// comes back unfinished, for the caller to throw away: a window that asked for it has moved on.
Explanation Explain(const SearchProblem& problem, const std::atomic<bool>* abandoned = nullptr);

}  // namespace discant
