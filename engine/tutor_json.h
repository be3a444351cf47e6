#pragma once

// The tutor's answers as JSON text, written here rather than through a JSON library because a
// count may pass 64 bits and is written with all its digits.

#include <string>

#include "engine/explain.h"
#include "engine/hint.h"

namespace discant {

// "major", "minor", "modal", "penta".
std::string ModeWord(int keyMode);

// {"count": N}
std::string CountJson(LineCount count);
// {"position": p, "notes": [...], "completable": b, "changeFrom": q}; null where absent.
std::string HintJson(const SopranoHint& hint);
// {"solvable", "count", "reach", "noIntervalAllowed", "relaxations": [{"rule", "on", "count"}],
//  "modes": [{"mode", "count"}]}
std::string ExplanationJson(const Explanation& explanation);

}  // namespace discant
