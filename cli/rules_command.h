#pragma once

#include <iosfwd>
#include <string>

namespace discant::cli {

// "discant-cli rules": the rules of a rulebook in number order, with their explanations; with
// `json` one object a line. Species 2 and 3 list the Textbook rules of those species.
int RunRules(const std::string& rulebook, bool json, std::ostream& out, std::ostream& err,
             int species = 1);

}  // namespace discant::cli
