#pragma once

#include <random>

#include "engine/candidates.h"

namespace discant::testing {

// The problem of a cantus under the default rules but `rulesOff`, keyed on its first note.
inline SearchProblem CantusProblem(std::initializer_list<int> cantus, int mode = kModal,
                                   std::initializer_list<int> rulesOff = {}) {
    SearchProblem problem;
    for (int pitch : cantus) problem.cantus[++problem.length] = static_cast<std::int16_t>(pitch);
    problem.keyNumber = static_cast<std::int16_t>(problem.cantus[1] % 12);
    problem.keyModeNumber = static_cast<std::int16_t>(mode);
    problem.rules = DefaultRuleSwitches();
    for (int rule : rulesOff) problem.rules[static_cast<std::size_t>(rule)] = 0;
    return problem;
}

// A random cantus (1 to 15 notes over the whole typed range), key, mode and switch set; most
// switches on, so that the tests meet the rules' interplay rather than an empty rule set.
inline SearchProblem RandomProblem(std::mt19937& gen, int maxLength = 15) {
    SearchProblem problem;
    problem.length = std::uniform_int_distribution<int>(1, maxLength)(gen);
    std::uniform_int_distribution<int> pitch(44, 103);
    for (int p = 1; p <= problem.length; ++p)
        problem.cantus[p] = static_cast<std::int16_t>(pitch(gen));
    problem.keyNumber = static_cast<std::int16_t>(problem.cantus[1] % 12);
    problem.keyModeNumber =
        static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 4)(gen));
    std::bernoulli_distribution on(0.8);
    for (auto& rule : problem.rules) rule = on(gen) ? 1 : 0;
    return problem;
}

}  // namespace discant::testing
