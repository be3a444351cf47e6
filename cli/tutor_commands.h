#pragma once

// The tutor's subcommands of discant-cli: count, hint and explain.

#include <iosfwd>

#include "cli/commands.h"

namespace discant::cli {

struct HintOptions : PieceOptions {
    std::string soprano;  // notes as for --cantus, "_" for an empty position
};

// The exact number of sopranos; 1 when there is none.
int RunCount(const PieceOptions& options, std::ostream& out, std::ostream& err);
// The notes from which the soprano can still be finished at its first empty or faulty position.
int RunHint(const HintOptions& options, std::ostream& out, std::ostream& err);
// Whether the cantus has sopranos, how far one gets, and every single change that gives some;
// 1 when there is none.
int RunExplain(const PieceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace discant::cli
