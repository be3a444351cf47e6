#pragma once

// The tutor's answers as JSON text, written here rather than through a JSON library because a
// count may pass 64 bits and is written with all its digits.

#include <string>

#include "engine/cantus_rules.h"
#include "engine/explain.h"
#include "engine/hint.h"
#include "engine/soprano_check.h"

namespace discant {

// "major", "minor", "modal", "penta".
std::string ModeWord(int keyMode);

// {"count": N}
std::string CountJson(LineCount count);
// {"position": p, "notes": [...], "completable": b, "changeFrom": q}; null where absent.
std::string HintJson(const SopranoHint& hint);
// {"valid": b, "violations": [{"position", "rule", "explanation"}], "missing": [...]}, each
// explanation the sentence a student reads.
std::string CheckJson(const SearchProblem& problem, std::span<const std::int16_t> soprano,
                      const SopranoCheck& check);
// {"valid": b, "cantus": [{"position", "id", "explanation"}]}: the cantus firmus judged alone.
std::string CantusJson(const std::vector<CantusFault>& faults);
// {"solvable", "count", "reach", "noIntervalAllowed", "relaxations": [{"rule", "on", "count"}],
//  "modes": [{"mode", "count"}]}
std::string ExplanationJson(const Explanation& explanation);

}  // namespace discant
