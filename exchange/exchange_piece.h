#pragma once

// The piece as it leaves Discant for another program: the notes standing on the score, and what
// a file says beside them.

#include <optional>
#include <string>
#include <string_view>

#include "model/piece.h"

namespace discant {

inline constexpr std::string_view kNothingToExportMessage = "There is no cantus to export.";

// What a score file carries beside the notes: its title and the name of the rulebook the piece
// is judged by ("classic" or "textbook" as the command line says it; empty when not known).
struct ScoreDetails {
    std::string title{};
    std::string rulebook{};
};

// The notes on the score: the cantus typed so far (bars 1..playHead - 1) and, when the
// counterpoint is shown and has a note there, the counterpoint within those bars. The settings
// stay as they are.
Piece NotesOnScore(const Piece& piece);

}  // namespace discant
