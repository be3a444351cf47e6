/*
 * Declares the export and import subcommands to CLI11 and, after parsing, runs the one that was
 * given. AddExchangeCommands binds each option to a field of ExchangeCommands, parsing fills those
 * fields, and RunExchangeCommand hands them to RunExport or RunImport. The calls must come in that
 * order, on the same ExchangeCommands object, because CLI11 keeps references to its fields.
 */
#include "cli/exchange_options.h"

namespace discant::cli {

void AddCantusVoiceOption(CLI::App* command, std::string& cantusVoice) {
    // Parsing fails on any other word, so an empty string afterwards means that the option was not
    // given. CantusVoiceNamed turns that into no choice.
    command
        ->add_option("--cantus-voice", cantusVoice,
                     "upper or lower: which of two parts of whole notes is the cantus, when "
                     "neither is named as one (default: the lower)")
        ->check(CLI::IsMember({"upper", "lower"}));
}

void AddExchangeCommands(CLI::App& app, ExchangeCommands& commands,
                         void (*addPieceOptions)(CLI::App*, PieceOptions&)) {
    ExportOptions& options = commands.exportOptions;
    CLI::App* exporter = app.add_subcommand(
        "export",
        "write a piece as MusicXML (.musicxml, .mxl), a MIDI file (.mid) or a picture "
        "(.pdf, .svg, .png)");
    // The shared piece options write into the PieceOptions base of the same object, so RunExport
    // can pass it straight to ReadPieceOptions.
    addPieceOptions(exporter, options);
    // A name without dashes makes this a positional argument. It is optional, and left empty it
    // tells RunExport to take the cantus from the options.
    exporter->add_option("FILE", options.file,
                         "a composition or MusicXML file, instead of a cantus");
    AddCantusVoiceOption(exporter, options.cantusVoice);
    // Two spellings of one option, both stored in the same field.
    exporter->add_option("--counterpoint,--soprano", options.soprano,
                         "a counterpoint, note against note");
    exporter->add_flag("--solve", options.solve, "search a soprano first");
    exporter->add_flag("--partial", options.partial,
                       "with --solve, keep the longest admissible soprano when none fits");
    exporter->add_option("--draw", options.draw, kDrawHelp);
    // The field is an optional, so an absent seed stays distinct from a seed of 0.
    exporter->add_option("--seed", options.seed,
                         "seed of the search's random generator (default: the clock)");
    exporter->add_option("--format", options.format,
                         "musicxml, mxl, midi, pdf, svg or png (default: from OUT's extension)");
    exporter->add_flag("--intervals", options.intervals,
                       "pictures: draw both interval rows under the score");
    exporter->add_option("--title", options.title,
                         "the title written in the file, or heading a PDF's page");
    // The default shown in the help is captured from the field at this moment, so the settings
    // must hold their defaults before this function is called.
    exporter->add_option("--tempo", options.settings.tempo, "MIDI: notes per minute")
        ->capture_default_str();
    exporter->add_option("--velocity", options.settings.velocity, "MIDI: note velocity")
        ->capture_default_str();
    exporter
        ->add_option("--instrument", options.settings.instrument,
                     "MIDI: General MIDI instrument, from 1")
        ->capture_default_str();
    exporter
        ->add_option("--transpose", options.settings.transpose,
                     "MIDI: octaves added to the soprano")
        ->capture_default_str();
    exporter->add_option("-o,--output", options.output, "the file to write")->required();
    // Kept because only the subcommand itself can say, after parsing, whether it was the one
    // given.
    commands.exportCommand = exporter;

    CLI::App* importer = app.add_subcommand(
        "import", "read a MusicXML score (.musicxml, .xml, .mxl) into a composition file");
    importer->add_option("IN", commands.importInput, "a MusicXML score")->required();
    importer
        ->add_option("-o,--output", commands.importOutput,
                     "the file to write: a composition file, or MusicXML (.musicxml, .mxl)")
        ->required();
    AddCantusVoiceOption(importer, commands.importCantusVoice);
    commands.importCommand = importer;
}

std::optional<int> RunExchangeCommand(const ExchangeCommands& commands, std::ostream& out,
                                      std::ostream& err) {
    // Both pointers are null until AddExchangeCommands has run, so that call must come first.
    if (commands.exportCommand->parsed()) return RunExport(commands.exportOptions, out, err);
    if (commands.importCommand->parsed())
        return RunImport(commands.importInput, commands.importOutput, out, err,
                         commands.importCantusVoice);
    // Neither was given: the empty result tells the caller to try its other subcommands, which no
    // exit status could say.
    return std::nullopt;
}

}  // namespace discant::cli
