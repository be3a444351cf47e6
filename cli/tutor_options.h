#pragma once

// The count, hint and explain subcommands on discant-cli's command line.

#include <iosfwd>
#include <optional>

#include <CLI/CLI.hpp>

#include "cli/tutor_commands.h"

namespace discant::cli {

// The parsed options live here, where the command line writes them; keep it in place.
struct TutorCommands {
    CLI::App* countCommand = nullptr;
    CLI::App* hintCommand = nullptr;
    CLI::App* explainCommand = nullptr;
    PieceOptions countOptions, explainOptions;
    HintOptions hintOptions;
};

void AddTutorCommands(CLI::App& app, TutorCommands& commands,
                      void (*addPieceOptions)(CLI::App*, PieceOptions&));

// The exit status of the subcommand given, when it is one of these three.
std::optional<int> RunTutorCommand(const TutorCommands& commands, std::ostream& out,
                                   std::ostream& err);

}  // namespace discant::cli
