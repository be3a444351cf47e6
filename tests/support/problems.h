#pragma once

#include <random>

#include "engine/candidates.h"

namespace discant::testing {

// A random cantus (1 to 15 notes over the whole typed range), key, mode and switch set; most
// switches on, so that the tests meet the rules' interplay rather than an empty rule set.
inline SearchProblem RandomProblem(std::mt19937& gen, int maxLength = 15) {
    SearchProblem problem;
    problem.length = std::uniform_int_distribution<int>(1, maxLength)(gen);
    std::uniform_int_distribution<int> pitch(44, 103);
    for (int p = 1; p <= problem.length; ++p) problem.cantus[p] = static_cast<std::int16_t>(pitch(gen));
    problem.keyNumber = static_cast<std::int16_t>(problem.cantus[1] % 12);
    problem.keyModeNumber = static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 4)(gen));
    std::bernoulli_distribution on(0.8);
    for (auto& rule : problem.rules) rule = on(gen) ? 1 : 0;
    return problem;
}

}  // namespace discant::testing
