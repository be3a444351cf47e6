#pragma once

// The subcommands of discant-cli, each returning the process's exit status: 0 success, 1 "no"
// (no soprano, an invalid soprano), 2 bad input.

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/line_draw.h"
#include "engine/random_source.h"
#include "engine/rules.h"
#include "model/piece.h"
#include "model/playback_settings.h"

namespace discant::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNo = 1;
inline constexpr int kExitBadInput = 2;

// The most solves one `solve --count` runs.
inline constexpr int kMostSolves = 1'000'000;

struct PieceOptions {
    std::string sample;  // a sample command id, or
    std::string cantus;  // notes as MIDI numbers or names
    std::string mode = "modal";
    std::string rules = "default";
    std::string rulebook = "classic";
    bool below = false;  // the counterpoint under the cantus
    int species = 1;     // 1, or (Textbook) 2 or 3
    bool json = false;
    std::string draw;  // how a solve draws: "uniform", "model", or empty for the rulebook's own
};

// The help of --draw, which solve, render and export take.
inline constexpr const char* kDrawHelp =
    "how a solve draws: uniform (every line the rules allow, equally likely) or model (lines "
    "weighted toward a teacher's style); default: model under Textbook, Classic's own search "
    "under Classic";

struct SolveOptions : PieceOptions {
    std::optional<unsigned> seed;  // the clock when absent
    bool partial = false;
    int count = 1;
};

struct CheckOptions : PieceOptions {
    std::string soprano;
    std::string file;  // a composition file or a MusicXML score, instead of the options' notes
    std::string cantusVoice;
};

struct RenderOptions : PieceOptions {
    std::string file;  // a composition file, instead of --sample or --cantus
    bool solve = false;
    std::optional<unsigned> seed;  // of a solve; the clock when absent
    PlaybackSettings settings;     // tempo, velocity, instrument and transpose
    PlaybackSwitches switches;     // sopranoOn and bassOn
    std::string wav;
};

// A solve of the piece's typed cantus, as the window makes it, into the piece; true when a
// soprano is shown: a whole one, or with `partial` the longest admissible prefix.
bool SolveInto(Piece& c, Rulebook rulebook, const RuleSwitchSet& rules, bool partial,
               RandomSource& random, LineDraw draw);

int RunSamples(std::ostream& out);
// 0 when every run found a whole soprano; 1 when one did not, even with --partial showing a part.
int RunSolve(const SolveOptions& options, std::ostream& out, std::ostream& err);
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
// Prints any of Discant's files (a composition, MusicXML, MXL) as a table or one JSON object;
// `cantusVoice` as import reads it. In cli/exchange_commands.cpp.
int RunShow(const std::string& path, bool json, std::ostream& out, std::ostream& err,
            const std::string& cantusVoice = "");
// Plays the piece as the program would, into a WAV file, and prints it as solve does (on the
// error stream when the WAV goes to standard output, "-"). A typed cantus counts as loaded; a
// file's soprano sounds, as after opening it. 1 when --solve found no soprano (the cantus is
// rendered all the same). Refused with 2 before anything is written: settings that give no
// sound, a transposition that takes the soprano outside MIDI's range, and a WAV file that would
// replace the composition read, or something that is not a WAV file.
int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err);

// The cantus of --sample or --cantus with the key mode and rules of the options, as solve reads
// them; with `notesFromFile`, where a file gives the notes, only the key mode and rules. The
// error says what could not be read.
struct PieceInput {
    Piece piece;
    RuleSwitchSet rules{};
    Rulebook rulebook = Rulebook::Classic;
    std::string error;
    LineDraw draw = LineDraw::Uniform;  // how a solve draws
};
PieceInput ReadPieceOptions(const PieceOptions& options, bool notesFromFile);

}  // namespace discant::cli
