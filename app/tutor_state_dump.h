#pragma once

#include <nlohmann/json.hpp>

#include "editing/tutor_state.h"

namespace discant {

// Adds the tutor's keys to the state dump: entryVoice, and check, hint, count and explanation
// (null before the first answer of their kind). A count beyond 64 bits comes as a number
// rounded by the JSON library; discant-cli count gives all its digits.
void AddTutorState(nlohmann::ordered_json& state, const TutorState& tutor);

}  // namespace discant
