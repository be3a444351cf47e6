/*
 * Turns the options of export, import and show into a piece, and the piece into a file, a picture
 * or a printed report. Whichever reader fetched the bytes, ReadPieceFile or OpenPieceFile, they
 * are decoded in PieceOfBytes, so a refused score reads the same from both. Errors travel up as
 * strings, and a command that receives one prints it and returns the bad-input status. Export and
 * import compare output with input before reading, so that the source is not overwritten. Export
 * first settles its piece, from the options, a file, a typed soprano or a solve, and only then
 * chooses a writer.
 */
#include "cli/exchange_commands.h"

#include <ctime>
#include <filesystem>
#include <ostream>
#include <variant>

#include "cli/file_io.h"
#include "cli/notation.h"
#include "cli/piece_report.h"
#include "cli/playback_options.h"
#include "cli/score_picture.h"
#include "cli/species_commands.h"
#include "engine/rule_catalogue.h"
#include "engine/solve.h"
#include "exchange/export_format.h"
#include "exchange/musicxml_writer.h"
#include "exchange/piece_file.h"
#include "model/piece_edit.h"
#include "model/record_grid.h"
#include "model/spelling.h"
#include "model/utf8_text.h"
#include "storage/composition_file.h"
#include "storage/file_checks.h"
#include "storage/samples.h"

namespace discant::cli {

namespace {

// Gives back the status as well as printing, so that a refusal in a command is a single return
// statement.
int BadInput(std::ostream& err, const std::string& message) {
    err << "discant-cli: " << message << '\n';
    return kExitBadInput;
}

// Judges by the name alone, without opening the file. A path whose format is unknown gives an
// empty optional, which equals neither value, so the answer is false.
bool IsMusicXmlPath(const std::string& path) {
    const std::optional<PieceFileFormat> format = PieceFileFormatOfPath(path);
    return format == PieceFileFormat::MusicXml || format == PieceFileFormat::Mxl;
}

}  // namespace

// Compares with the words CantusVoiceWord gives, so the spelling is kept in one place. An empty
// word and a misspelt one both give nothing, and the caller cannot tell them apart.
std::optional<CantusPlace> CantusVoiceNamed(const std::string& word) {
    for (CantusPlace place : {CantusPlace::Upper, CantusPlace::Lower})
        if (word == CantusVoiceWord(place)) return place;
    return std::nullopt;
}

namespace {

std::variant<PieceFileContents, std::string> PieceOfBytes(const std::string& path,
                                                          std::span<const std::uint8_t> bytes,
                                                          const std::string& cantusVoice) {
    // An empty cantusVoice becomes an empty place in the options, which leaves the choice of the
    // cantus to the importer.
    auto read = PieceOfFileBytes(bytes, ImportOptions{CantusVoiceNamed(cantusVoice)});
    if (auto* refused = std::get_if<ExchangeRefusal>(&read))
        return "'" + path + "' cannot be opened: " + refused->message;
    return std::move(std::get<PieceFileContents>(read));
}

}  // namespace

std::variant<PieceFileContents, std::string> ReadPieceFile(const std::string& path,
                                                           const std::string& cantusVoice) {
    // One byte past the largest score is enough to see that a score is too large.
    auto bytes = ReadFileStart(path, kLargestPieceFile + 1);
    // The reader's error already names the file, so it goes up unchanged, while a refusal by the
    // importer gets the path put before it in PieceOfBytes.
    if (auto* error = std::get_if<std::string>(&bytes)) return *error;
    return PieceOfBytes(path, std::get<std::vector<std::uint8_t>>(bytes), cantusVoice);
}

namespace {

// The score's text is UTF-8; a file's name and a typed title are bytes.
std::string TitleOf(const ExportOptions& options) {
    // The first source that applies wins: the typed title, then the file's name without folder and
    // extension ("songs/dorian.mxl" gives "dorian"), then the sample's mode and command id. A
    // typed cantus has none of these and gets the fixed title.
    if (!options.title.empty()) return ShownAsUtf8(options.title);
    if (!options.file.empty())
        return ShownAsUtf8(std::filesystem::path(options.file).stem().string());
    if (const SampleCantus* sample = FindSample(options.sample))
        return std::string(sample->mode) + " cantus firmus " + std::string(sample->command);
    return "Counterpoint";
}

std::optional<ExportFormat> FormatOf(const ExportOptions& options) {
    // A format that is given decides alone: "--format midi -o out.pdf" writes MIDI. An unknown
    // name gives nothing and does not fall back to the extension, so RunExport can report the
    // wrong word.
    if (!options.format.empty()) return ExportFormatNamed(options.format);
    return ExportFormatOfPath(options.output);
}

// Writes the counterpoint of --counterpoint beside the cantus, note against note.
std::string WriteSoprano(Piece& c, const std::string& text) {
    const PitchList soprano = ParsePitchList(text);
    if (!soprano.error.empty()) return soprano.error;
    // The play head stands one past the last cantus note, so a play head of 9 means 8 notes, and
    // the soprano must then have exactly 8.
    const int length = c.playHead - 1;
    if (static_cast<int>(soprano.pitches.size()) != length) {
        return "the soprano has " + std::to_string(soprano.pitches.size()) +
               " notes and the cantus " + std::to_string(length);
    }
    // Bars count from 1 and the parsed list from 0, so bar 1 takes element 0.
    for (int p = 1; p <= length; ++p) {
        const int pitch = soprano.pitches[static_cast<std::size_t>(p - 1)];
        // Notes before the bad one are already in the piece when this returns, so a caller must
        // give the piece up on an error, as RunExport does.
        if (pitch < 1) return "a soprano note has a pitch of 1 to 127";
        PutWholeNote(c, kCounterpointVoice, p, pitch);
    }
    // As a solve leaves the piece, so that its drawing shows the soprano and its key.
    c.lengthOfPiece = static_cast<std::int16_t>(length);
    // The key is taken from the cantus, not from the soprano just written: it is the pitch class
    // of the note in bar 1.
    c.keyNumber = static_cast<std::int16_t>(PitchClass(NoteAtBar(c.Cantus(), 1)->pitch));
    c.counterpointShown = true;
    return {};
}

}  // namespace

// Works in a fixed order: check the options, load the piece, fill in or search the counterpoint,
// write the output, and last decide between success and "no solution". A failed search therefore
// still leaves a written file behind, while a refusal returns before that point.
int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    // With a file the options supply only key mode and rules; the notes come from the file further
    // down.
    PieceInput input = ReadPieceOptions(options, !options.file.empty());
    if (!input.error.empty()) return BadInput(err, input.error);
    if (options.output.empty()) return BadInput(err, "give -o OUT");
    const std::optional<ExportFormat> format = FormatOf(options);
    if (!format) {
        // An empty format means that the extension was tried and failed, so the message names the
        // output; otherwise it names the word typed.
        return BadInput(
            err, options.format.empty()
                     ? "say --format musicxml, mxl, midi, pdf, svg or png: '" + options.output +
                           "' has no extension that names one"
                     : "no format '" + options.format + "' (musicxml, mxl, midi, pdf, svg or png)");
    }
    // The soprano has one source at a time: typed, searched or read from the file. Later steps
    // rely on this, since WriteSoprano would otherwise write over a file's notes.
    if (!options.soprano.empty() && (options.solve || !options.file.empty()))
        return BadInput(err, "--soprano goes with --sample or --cantus, without --solve");

    if (!options.file.empty()) {
        // Asked before the piece is read or searched, so no work is done for an output that must
        // be refused.
        if (auto refused = OutputIsInput(options.file, options.output))
            return BadInput(err, *refused);
    }

    Piece& c = input.piece;
    if (!options.file.empty()) {
        auto read = ReadPieceFile(options.file, options.cantusVoice);
        if (auto* error = std::get_if<std::string>(&read)) return BadInput(err, *error);
        const PieceFileContents& contents = std::get<PieceFileContents>(read);
        // The assignment below replaces the whole piece, including the mode read from the options,
        // so that mode is saved first. MusicXML input keeps the mode it was imported with.
        const std::int16_t keyMode = c.mode;
        c = contents.imported.piece;
        // A composition file holds no key mode; the options give it, as the pop-up does.
        if (contents.format == PieceFileFormat::Composition) c.mode = keyMode;
    }
    // A file's species is known only after reading, so this cannot stand with the option checks
    // above. Without --solve such a piece is exported as it is.
    if (c.species != 1 && options.solve && !options.file.empty()) {
        return BadInput(err, "'" + options.file + "' holds a piece of species " +
                                 std::to_string(c.species) + ": --solve searches first species");
    }
    // Typed pieces of other species are handled whole by FillSpeciesPiece, which receives both the
    // typed soprano and the solve request. The branch after it thus sees a typed soprano only in
    // first species.
    if (c.species != 1 && options.file.empty()) {
        const unsigned seed =
            options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr));
        const std::string error = FillSpeciesPiece(c, input.rules, options.soprano, options.solve,
                                                   options.partial, seed, input.draw);
        if (!error.empty()) return BadInput(err, error);
    } else if (!options.soprano.empty()) {
        const std::string error = WriteSoprano(c, options.soprano);
        if (!error.empty()) return BadInput(err, error);
    }
    // Starts from what the piece already shows, such as a file's soprano or one just written by
    // WriteSoprano. A first-species solve replaces the answer with its own.
    bool shown = c.counterpointShown;
    if (options.solve && c.species == 1) {
        // A given seed, even 0, is used as it is, because the optional is tested and not its
        // value. The clock has a resolution of one second, so two unseeded runs within the same
        // second start from the same seed.
        RandomSource random(options.seed ? *options.seed
                                         : static_cast<unsigned>(std::time(nullptr)));
        shown = SolveInto(c, input.rulebook, input.rules, options.partial, random, input.draw);
    }
    // Put back into the piece before either writer sees it, so that picture and file agree with
    // the result of the solve.
    c.counterpointShown = shown;

    if (IsPicture(*format)) {
        // Pictures come from the score's own drawing, in the drawing helper.
        const int status = WriteScorePicture(c, options.intervals, ExportFormatName(*format),
                                             options.output, ShownAsUtf8(options.title), err);
        // A failure to draw is returned at once and takes precedence over the "no solution" status
        // below.
        if (status != kExitOk) return status;
    } else {
        // The writers get this separate piece, while the test for a whole soprano at the end still
        // looks at the piece as solved.
        const Piece exported = NotesOnScore(c);
        // The MIDI file sounds with the numbers render takes, and refuses what it refuses.
        if (*format == ExportFormat::Midi) {
            // The soprano counts as sounding only when it is shown, so the check judges the
            // settings for the voices that the piece really has.
            const PlaybackSwitches sounding{.sopranoOn = std::uint8_t(shown ? 1 : 0)};
            if (const std::string error = PlaybackOptionsError(options.settings, c, sounding);
                !error.empty())
                return BadInput(err, error);
        }
        const ScoreDetails details{TitleOf(options), std::string(RulebookName(input.rulebook))};
        auto bytes = ExportBytes(exported, details, *format, options.settings);
        if (auto* refused = std::get_if<ExchangeRefusal>(&bytes))
            return BadInput(err, refused->message);
        // Reached only once every byte has been made, so a refused export leaves an earlier output
        // file untouched.
        if (auto error =
                WriteOutputFile(options.output, std::get<std::vector<std::uint8_t>>(bytes)))
            return BadInput(err, *error);
    }
    // A partial line shown is still no solution: it never reaches the last bar.
    const bool whole = NoteAtBar(c.Counterpoint(), c.lengthOfPiece) != nullptr;
    // Only a requested solve can end in "no": exporting a file or a bare cantus without a soprano
    // is a success. Both tests are needed, since a search may show nothing, or show a line with no
    // note in the last bar.
    if (options.solve && !(shown && whole)) {
        // Standard output may be the file itself.
        (options.output == kStandardOutput ? err : out) << "No Solution Found\n";
        return kExitNo;
    }
    return kExitOk;
}

int RunImport(const std::string& input, const std::string& output, std::ostream& out,
              std::ostream& err, const std::string& cantusVoice) {
    // Decided from the name before the file is read, so a composition file given as input is
    // turned away here.
    if (!IsMusicXmlPath(input))
        return BadInput(err, "'" + input + "' is not named as MusicXML (.musicxml, .xml or .mxl)");
    if (auto refused = OutputIsInput(input, output)) return BadInput(err, *refused);
    auto read = ReadPieceFile(input, cantusVoice);
    if (auto* error = std::get_if<std::string>(&read)) return BadInput(err, *error);
    const ImportedPiece& imported = std::get<PieceFileContents>(read).imported;
    // The output's extension says the format; anything else is a composition file.
    const PieceFileFormat format =
        PieceFileFormatOfPath(output).value_or(PieceFileFormat::Composition);
    ScoreDetails details{imported.title, imported.rulebook};
    // A score without a title is named after its file, so "in/kyrie.xml" becomes "kyrie".
    if (details.title.empty()) details.title = std::filesystem::path(input).stem().string();
    // All bytes are made in memory first, so a piece that the chosen format cannot hold is refused
    // before the output is touched.
    auto bytes = PieceFileBytes(imported.piece, format, details);
    if (auto* refused = std::get_if<ExchangeRefusal>(&bytes))
        return BadInput(err, "'" + output + "' cannot take this piece: " + refused->message);
    if (auto error = WriteOutputFile(output, std::get<std::vector<std::uint8_t>>(bytes)))
        return BadInput(err, *error);
    // Standard output may be the file itself.
    PrintPiece(output == kStandardOutput ? err : out, imported.piece);
    return kExitOk;
}

std::variant<PieceFileContents, std::string> OpenPieceFile(const std::string& path,
                                                           const std::string& cantusVoice) {
    const std::string name = "'" + path + "'";
    // Calls the storage reader directly, not ReadFileStart, because it needs the reason as a value
    // to choose its own words. The size limit is the same as in ReadPieceFile.
    const auto head = ReadFileHead(path, kLargestPieceFile + 1);
    if (const auto* unreadable = std::get_if<Unreadable>(&head)) {
        switch (*unreadable) {
            case Unreadable::Folder:
                return name + " is a folder, not a composition file";
            case Unreadable::NotAFile:
                return name + " is not a regular file";
            // These two share the general message after the switch. Listing them, with no default,
            // lets the compiler warn when a new reason is added.
            case Unreadable::Missing:
            case Unreadable::ReadFailed:
                break;
        }
        return "cannot read " + name;
    }
    return PieceOfBytes(path, std::get<std::vector<std::uint8_t>>(head), cantusVoice);
}

int RunShow(const std::string& path, bool json, std::ostream& out, std::ostream& err,
            const std::string& cantusVoice) {
    auto read = OpenPieceFile(path, cantusVoice);
    if (auto* error = std::get_if<std::string>(&read)) return BadInput(err, *error);
    // Refers into the variant above, so that variant must live until printing is done.
    const PieceFileContents& contents = std::get<PieceFileContents>(read);
    // A composition file holds no mode.
    const bool modeKnown = contents.format != PieceFileFormat::Composition;
    if (json) {
        out << PieceJson(contents.imported.piece, modeKnown).dump() << '\n';
    } else {
        PrintPiece(out, contents.imported.piece, modeKnown);
    }
    return kExitOk;
}

}  // namespace discant::cli
