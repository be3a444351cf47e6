/*
 * Declares the three tutor subcommands to the CLI11 parser and, once the command line is parsed,
 * runs the one that was given. AddTutorCommands must come first, because RunTutorCommand reads the
 * subcommand pointers it stores. The parser writes into the option fields of the same
 * TutorCommands object.
 */
#include "cli/tutor_options.h"

namespace discant::cli {

// The shared piece options come in through a function pointer, called once for each subcommand
// with that subcommand's own options, so values given to one do not reach another.
void AddTutorCommands(CLI::App& app, TutorCommands& commands,
                      void (*addPieceOptions)(CLI::App*, PieceOptions&)) {
    commands.countCommand =
        app.add_subcommand("count", "how many counterpoints a cantus has under the rules, exactly");
    addPieceOptions(commands.countCommand, commands.countOptions);

    commands.hintCommand = app.add_subcommand(
        "hint", "the notes from which a counterpoint being written can still be finished");
    addPieceOptions(commands.hintCommand, commands.hintOptions);
    commands.hintCommand
        ->add_option("--counterpoint,--soprano", commands.hintOptions.soprano,
                     "the counterpoint so far, note against note, _ for an empty position")
        ->required();

    commands.explainCommand = app.add_subcommand(
        "explain", "why a cantus has no counterpoint, and which single change would give some");
    addPieceOptions(commands.explainCommand, commands.explainOptions);
}

std::optional<int> RunTutorCommand(const TutorCommands& commands, std::ostream& out,
                                   std::ostream& err) {
    if (commands.countCommand->parsed()) return RunCount(commands.countOptions, out, err);
    if (commands.hintCommand->parsed()) return RunHint(commands.hintOptions, out, err);
    if (commands.explainCommand->parsed()) return RunExplain(commands.explainOptions, out, err);
    // No value, unlike any exit status, tells the caller that another command was given.
    return std::nullopt;
}

}  // namespace discant::cli
