#pragma once

// How notes, modes and rule sets are written on the command line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_draw.h"
#include "engine/rules.h"
#include "model/piece.h"

namespace discant::cli {

// A MIDI number ("60") or a scientific pitch name with at most one sharp or flat ("C4" is 60,
// "F#3", "Bb4", "c-1"). Pitches outside 0..127 are not notes.
std::optional<int> ParsePitch(std::string_view text);

// A note as given: its pitch, and the letters of a name ("Db5" is a D flat, not a C sharp); a
// MIDI number names no letters and takes the piece's.
struct GivenNote {
    int pitch = 0;
    std::optional<Spelling> spelling;
};
std::optional<GivenNote> ParseNote(std::string_view text);

// Notes separated by blanks or commas; the error names the first bad one.
struct PitchList {
    std::vector<int> pitches;
    std::vector<std::optional<Spelling>> spellings;  // beside the pitches
    std::string error;
};
PitchList ParsePitchList(std::string_view text);

// The scientific name of a pitch, black keys as sharps: 60 is "C4", 61 "C#4".
std::string PitchName(int pitch);

// "major", "minor", "modal" or "penta", in any case.

// "default", "all" or "none", or changes to the defaults such as "-6,+20"; a base may also lead
// the changes ("none,+1,+6"). Only numbers that name a rule of the rulebook can be changed.
struct RuleSelection {
    RuleSwitchSet rules{};
    std::string error;
};
RuleSelection ParseRuleSelection(std::string_view text, Rulebook rulebook = Rulebook::Classic);

// How a solve draws its line: "uniform" or "model", or empty for the rulebook's default. Classic
// refuses "model": its search keeps its own distribution.
struct DrawSelection {
    LineDraw draw = LineDraw::Uniform;
    std::string error;
};
DrawSelection ParseDrawSelection(std::string_view text, Rulebook rulebook);

}  // namespace discant::cli
