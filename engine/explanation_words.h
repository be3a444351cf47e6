#pragma once

// The count and the explanation told to a student: one line for the message line, and the
// details for the pane and the command line.

#include <string>
#include <vector>

#include "engine/explain.h"
#include "engine/hint.h"

namespace discant {

// "12 sopranos", "1 soprano".
std::string SopranoCount(LineCount count);

// After a solve: "One of 403 sopranos under these rules".
std::string CountLine(LineCount count);

// "No soprano under these rules. Possible with rule 4 off (12 sopranos), or in Major (403)."
std::string ExplanationLine(const Explanation& explanation);

// One sentence a line: the count, how far a soprano gets, and every change that gives sopranos
// with the rule's words.
std::vector<std::string> ExplanationDetails(const Explanation& explanation, Rulebook rulebook,
                                            int length);

// ExplanationLine, then the details it does not already say: each sentence once.
std::vector<std::string> ExplanationLines(const Explanation& explanation, Rulebook rulebook,
                                          int length);

// "Bar 3: the soprano can still be finished from A4, C5 or E5."
std::string HintSentence(const SearchProblem& problem, const SopranoHint& hint);

}  // namespace discant
