#pragma once

// The export and import subcommands on discant-cli's command line.

#include <iosfwd>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/exchange_commands.h"

namespace discant::cli {

// The parsed options live here, where the command line writes them; keep it in place.
struct ExchangeCommands {
    CLI::App* exportCommand = nullptr;
    CLI::App* importCommand = nullptr;
    ExportOptions exportOptions;
    std::string importInput, importOutput, importCantusVoice;
};

// --cantus-voice upper|lower, for every command that reads a file.
void AddCantusVoiceOption(CLI::App* command, std::string& cantusVoice);

// Adds both subcommands; `addPieceOptions` adds --sample, --cantus, --mode and --rules as every
// command that takes a cantus has them.
void AddExchangeCommands(CLI::App& app, ExchangeCommands& commands,
                         void (*addPieceOptions)(CLI::App*, PieceOptions&));

// The exit status of the subcommand given, when it is one of these two.
std::optional<int> RunExchangeCommand(const ExchangeCommands& commands, std::ostream& out,
                                      std::ostream& err);

}  // namespace discant::cli
