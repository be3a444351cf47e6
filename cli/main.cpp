// discant-cli: the counterpoint engine from the command line.

#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/exchange_options.h"
#include "cli/rules_command.h"
#include "cli/tutor_options.h"
#include "storage/program_info.h"
#include "storage/replacing_file.h"

using namespace discant::cli;

namespace {

// Adds the options that describe a piece to one command. CLI11 keeps references to the fields and
// writes them during parsing, so `options` must outlive app.parse(). The mode, rules and rulebook
// are stored as plain text here and are not interpreted at this point.
void AddPieceOptions(CLI::App* command, PieceOptions& options) {
    auto* sample = command->add_option("--sample", options.sample,
                                       "a sample cantus by its id (see 'samples')");
    // excludes() makes --cantus together with --sample a parse error, so the commands never have
    // to choose between them.
    command
        ->add_option("--cantus", options.cantus,
                     "the cantus: MIDI numbers or names such as \"D4 F4 E4 D4\"")
        ->excludes(sample);
    command
        ->add_option("--mode", options.mode,
                     "key mode: major, minor, modal, (Classic) penta, or (Textbook) dorian, "
                     "phrygian, lydian, mixolydian, aeolian, ionian")
        ->capture_default_str();
    // capture_default_str() copies the field's value at this moment into the help text, so a
    // default has to be set in the struct before the option is added.
    command
        ->add_option("--rules", options.rules,
                     "default, strict (Textbook), all, none, or changes such as -6,+20")
        ->capture_default_str();
    command->add_option("--rulebook", options.rulebook, "classic or textbook")
        ->capture_default_str();
    command->add_flag("--below", options.below,
                      "the counterpoint below the cantus (the Textbook rulebook)");
    command
        ->add_option("--species", options.species,
                     "1, or (Textbook) 2: two half notes, 3: four quarters against each note, 4: "
                     "syncopated halves, 5: florid")
        ->capture_default_str();
    command->add_flag("--json", options.json, "print JSON");
}

// An empty seed would otherwise count as none given, and seed from the clock.
const CLI::Validator kSeedGiven(
    [](std::string& text) { return text.empty() ? std::string("a seed is a whole number") : ""; },
    "N");

// Output that standard output could not take whole (a full disk, a closed pipe, none at all) is
// a failure, whatever was asked: help and the version too.
int Flushed(int status) {
    // Buffered output can fail as late as this flush, which is why main returns through here on
    // each of its paths. A failed flush replaces the command's own status, even a successful one;
    // the message goes to standard error, as standard output is what failed.
    const std::error_code error = discant::FlushStandardOutput();
    if (!error) return status;
    std::cerr << "discant-cli: cannot write the output: " << error.message() << '\n';
    return kExitBadInput;
}

}  // namespace

// Works in three steps: declare the subcommands and the variables they fill, parse the arguments
// into those variables, then run the one subcommand that was given. Nothing of a command runs
// while parsing. The option variables are locals of main so that they live through both the parse
// and the run.
int main(int argc, char** argv) {
    // A file grown past the size limit, or a pipe closed by its reader, is a failed write to
    // report, not a reason to die with a half-written file left behind; so is a stop asked for.
    std::signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, writing to a closed pipe returns an error, which Flushed can then
    // turn into a message and a status.
    std::signal(SIGPIPE, SIG_IGN);
    discant::RemoveUnfinishedFilesWhenStopped();
    CLI::App app{"Discant: species counterpoint from the command line"};
    // Exactly one subcommand: none, or a second one, is a parse error. The last return of main
    // relies on this.
    app.require_subcommand(1);
    app.set_version_flag("--version", "discant-cli " + std::string(discant::ProgramVersion()));

    app.add_subcommand("samples", "list the sample cantus firmi");

    SolveOptions solve;
    auto* solveCommand = app.add_subcommand("solve", "search a counterpoint for a cantus");
    AddPieceOptions(solveCommand, solve);
    // The validator sees the text before it is converted, so `--seed ""` is refused while a
    // missing --seed leaves the field unset.
    solveCommand
        ->add_option("--seed", solve.seed, "seed of the random generator (default: the clock)")
        ->check(kSeedGiven);
    solveCommand->add_option("--draw", solve.draw, kDrawHelp);
    solveCommand->add_flag("--partial", solve.partial,
                           "show the longest admissible soprano when none fits");
    // The upper bound in the help is built from kMostSolves, so the text follows the constant when
    // it changes.
    solveCommand->add_option(
        "--count", solve.count,
        "solve this many times in a row (1 to " + std::to_string(kMostSolves) + ")");

    CheckOptions check;
    auto* checkCommand = app.add_subcommand(
        "check", "list the rules a counterpoint breaks, or without one those the cantus breaks");
    AddPieceOptions(checkCommand, check);
    // Both spellings fill the same field, so the command cannot tell which one was typed.
    checkCommand->add_option("--counterpoint,--soprano", check.soprano,
                             "the counterpoint: notes (names or MIDI numbers, /2 or /4 for their "
                             "length), r for a rest, | for barlines; without it the cantus firmus "
                             "is judged by the rules for a cantus (Textbook)");
    // A positional argument, not required: the notes may come from the piece options instead.
    checkCommand->add_option("FILE", check.file,
                             "a composition file or a MusicXML score, instead of the notes");
    AddCantusVoiceOption(checkCommand, check.cantusVoice);

    std::string rulesBook = "classic";
    bool rulesJson = false;
    auto* rulesCommand = app.add_subcommand("rules", "list the rules of a rulebook");
    rulesCommand->add_option("--rulebook", rulesBook, "classic or textbook")->capture_default_str();
    rulesCommand->add_flag("--json", rulesJson, "print one JSON object a line");
    int rulesSpecies = 1;
    rulesCommand->add_option("--species", rulesSpecies, "1, or (Textbook) 2 to 5")
        ->capture_default_str();

    std::string showPath, showCantusVoice;
    bool showJson = false;
    auto* showCommand = app.add_subcommand(
        "show", "print a composition file or a MusicXML score (.musicxml, .mxl)");
    // required() turns a missing FILE into a parse error, so RunShow is not reached without one.
    showCommand->add_option("FILE", showPath, "a composition file or a MusicXML score")->required();
    showCommand->add_flag("--json", showJson, "print JSON");
    AddCantusVoiceOption(showCommand, showCantusVoice);

    RenderOptions render;
    // The flags are negative but the switches in `render` are positive, so the flags land in these
    // locals and are turned round after parsing.
    bool noSoprano = false, noCantus = false;
    auto* renderCommand =
        app.add_subcommand("render", "play a piece as the program would, into a WAV file");
    AddPieceOptions(renderCommand, render);
    renderCommand->add_option("FILE", render.file,
                              "a composition file or a MusicXML score, instead of a cantus");
    renderCommand->add_flag("--solve", render.solve, "search a soprano first");
    renderCommand
        ->add_option("--seed", render.seed,
                     "seed of the search's random generator (default: the clock)")
        ->check(kSeedGiven);
    renderCommand->add_option("--draw", render.draw, kDrawHelp);
    renderCommand->add_option("--tempo", render.settings.tempo, "notes per minute")
        ->capture_default_str();
    renderCommand->add_option("--velocity", render.settings.velocity, "note velocity")
        ->capture_default_str();
    renderCommand
        ->add_option("--instrument", render.settings.instrument, "General MIDI instrument, from 1")
        ->capture_default_str();
    renderCommand
        ->add_option("--transpose", render.settings.transpose, "octaves added to the soprano")
        ->capture_default_str();
    renderCommand->add_flag("--no-soprano", noSoprano, "leave the soprano silent");
    renderCommand->add_flag("--no-cantus", noCantus, "leave the cantus silent");
    renderCommand->add_option("--wav", render.wav, "the WAV file to write (44.1 kHz, 16-bit)")
        ->required();

    ExchangeCommands exchange;
    // The helper gets AddPieceOptions as an argument, so its commands can take the same piece
    // options, with the same names and defaults, as those above.
    AddExchangeCommands(app, exchange, AddPieceOptions);
    TutorCommands tutor;
    AddTutorCommands(app, tutor, AddPieceOptions);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help or the version also arrives as a ParseError. exit() prints the text or
        // the error message and gives 0 for the first kind and CLI11's own codes for the rest,
        // which are folded into kExitBadInput.
        const int status = app.exit(e);
        return Flushed(status == 0 ? kExitOk : kExitBadInput);
    }

    if (app.got_subcommand("samples")) return Flushed(RunSamples(std::cout));
    if (app.got_subcommand(rulesCommand))
        return Flushed(RunRules(rulesBook, rulesJson, std::cout, std::cerr, rulesSpecies));
    // An empty result means no exchange command was run, and the search for the given subcommand
    // goes on; the tutor commands below work alike.
    if (auto status = RunExchangeCommand(exchange, std::cout, std::cerr)) return Flushed(*status);
    if (auto status = RunTutorCommand(tutor, std::cout, std::cerr)) return Flushed(*status);
    if (app.got_subcommand(solveCommand)) return Flushed(RunSolve(solve, std::cout, std::cerr));
    if (app.got_subcommand(checkCommand)) return Flushed(RunCheck(check, std::cout, std::cerr));
    if (app.got_subcommand(renderCommand)) {
        // Without the flags both voices sound; --no-soprano alone gives 0 for the soprano and 1
        // for the cantus.
        render.switches.sopranoOn = noSoprano ? 0 : 1;
        render.switches.bassOn = noCantus ? 0 : 1;
        return Flushed(RunRender(render, std::cout, std::cerr));
    }
    // Reached by elimination: one subcommand must have been given, and the others have returned
    // above. A new subcommand needs its own test before this line, or it would run as show.
    return Flushed(RunShow(showPath, showJson, std::cout, std::cerr, showCantusVoice));
}
