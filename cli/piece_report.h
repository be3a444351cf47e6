#pragma once

// A two-voice piece as the command-line tool prints it: a readable table, or one JSON object.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/rule_switches.h"
#include "model/piece.h"

namespace discant::cli {

struct PieceReport {
    bool solved = false;
    bool partial = false;
    std::vector<int> cantus;                  // positions 1..length
    std::vector<std::optional<int>> soprano;  // none where no soprano note is shown
    std::vector<std::string> cantusNames;     // as the notes are written, "Bb4"
    std::vector<std::string> sopranoNames;    // the same; empty where no note is shown
    std::optional<int> key;                   // pitch class of the first cantus note
    std::string keyName;                      // its letters, "Bb"; empty when unknown
    std::optional<int> mode;                  // key mode, when known
    std::vector<std::optional<std::string>> harmonic;
    std::vector<std::optional<std::string>> melodic;  // melodic[0] is always none
    std::optional<int> count;                         // a file's count
};

// Positions 1..lengthOfPiece of the composition. Without `showSoprano` the soprano and both
// interval rows are empty, as on a score after a failed search.
PieceReport ReportOf(const Piece& c, bool showSoprano, Rulebook rulebook = Rulebook::Classic);

// Keys in the order solved, partial, cantus, soprano, key, mode, harmonic, melodic[, count].
nlohmann::ordered_json ToJson(const PieceReport& report);
void PrintTable(std::ostream& out, const PieceReport& report);

// A piece of a file as show prints it. A first-species piece has the keys of ToJson, with count
// the entry point; any other solved, partial, cantus, key, mode and count. Then species, mode
// (null when `modeKnown` is false: a composition file holds none), cantusVoice ("upper" or
// "lower") and voices, the upper first: each {"role": "cantus" or "counterpoint", "notes":
// [{"onset", "length" in quarter notes, "pitch", "name", "tie": tied to the next}]}.
nlohmann::ordered_json PieceJson(const Piece& piece, bool modeKnown = true);
// The same as a table: a first-species piece as PrintTable prints it, any other as its species,
// mode and voices, bar by bar.
void PrintPiece(std::ostream& out, const Piece& piece, bool modeKnown = true);

}  // namespace discant::cli
