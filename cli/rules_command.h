#pragma once

#include <iosfwd>
#include <string>

namespace discant::cli {

// "discant-cli rules": the rules of a rulebook in number order, with their explanations; with
// `json` one object a line.
int RunRules(const std::string& rulebook, bool json, std::ostream& out, std::ostream& err);

}  // namespace discant::cli
