#pragma once

// The subcommands of discant-cli, each returning the process's exit status: 0 success, 1 "no"
// (no soprano, an invalid soprano), 2 bad input.

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/rules.h"
#include "model/composition.h"
#include "playback/settings.h"

namespace discant::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNo = 1;
inline constexpr int kExitBadInput = 2;

struct PieceOptions {
    std::string sample;  // a sample command id, or
    std::string cantus;  // notes as MIDI numbers or names
    std::string mode = "modal";
    std::string rules = "default";
    std::string rulebook = "classic";
    bool json = false;
};

struct SolveOptions : PieceOptions {
    std::optional<unsigned> seed;  // the clock when absent
    bool partial = false;
    int count = 1;
};

struct CheckOptions : PieceOptions {
    std::string soprano;
};

struct RenderOptions : PieceOptions {
    std::string file;  // a composition file, instead of --sample or --cantus
    bool solve = false;
    std::optional<unsigned> seed;  // of a solve; the clock when absent
    PlaybackSettings settings;     // tempo, velocity, instrument and transpose
    PlaybackSwitches switches;     // sopranoOn and bassOn
    std::string wav;
};

int RunSamples(std::ostream& out);
int RunSolve(const SolveOptions& options, std::ostream& out, std::ostream& err);
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
int RunShow(const std::string& path, bool json, std::ostream& out, std::ostream& err);
// Plays the piece as the program would, into a WAV file, and prints it as solve does. A typed
// cantus counts as loaded; a file's soprano sounds, as after opening it. 1 when --solve found no
// soprano (the cantus is rendered all the same).
int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err);

// The cantus of --sample or --cantus with the key mode and rules of the options, as solve reads
// them; with `notesFromFile`, where a file gives the notes, only the key mode and rules. The
// error says what could not be read.
struct PieceInput {
    Composition composition;
    RuleSwitchSet rules{};
    std::string error;
};
PieceInput ReadPieceOptions(const PieceOptions& options, bool notesFromFile);

}  // namespace discant::cli
