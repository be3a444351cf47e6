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
#include "engine/solve.h"
#include "exchange/export_format.h"
#include "exchange/musicxml_reader.h"
#include "model/piece_edit.h"
#include "model/spelling.h"
#include "model/utf8_text.h"
#include "storage/composition_file.h"
#include "storage/samples.h"

namespace discant::cli {

namespace {

int BadInput(std::ostream& err, const std::string& message) {
    err << "discant-cli: " << message << '\n';
    return kExitBadInput;
}

bool IsMusicXmlPath(const std::string& path) {
    const std::optional<ExportFormat> format = ExportFormatOfPath(path);
    return format == ExportFormat::MusicXml || format == ExportFormat::Mxl;
}

// A MusicXML score, or a composition file read as the program opens one.
std::variant<Piece, std::string> ReadPieceFile(const std::string& path) {
    const bool musicXml = IsMusicXmlPath(path);
    // Only the first bytes of a composition file mean anything; one byte past the largest
    // score is enough to see that a score is too large.
    auto bytes = ReadFileStart(path, musicXml ? kLargestMusicXmlFile + 1 : kCompositionFileSize);
    if (auto* error = std::get_if<std::string>(&bytes)) return *error;
    const auto& read = std::get<std::vector<std::uint8_t>>(bytes);
    if (musicXml) {
        auto decoded = DecodeMusicXml(read);
        if (auto* refused = std::get_if<ExchangeRefusal>(&decoded))
            return "'" + path + "' cannot be imported: " + refused->message;
        return std::get<Piece>(decoded);
    }
    auto decoded = DecodeCompositionFile(read);
    if (const auto* refused = std::get_if<FileRefusal>(&decoded))
        return "'" + path + "' is not a composition: " + refused->reason;
    return std::get<Piece>(decoded);
}

// The score's text is UTF-8; a file's name and a typed title are bytes.
std::string TitleOf(const ExportOptions& options) {
    if (!options.title.empty()) return ShownAsUtf8(options.title);
    if (!options.file.empty())
        return ShownAsUtf8(std::filesystem::path(options.file).stem().string());
    if (const SampleCantus* sample = FindSample(options.sample))
        return std::string(sample->mode) + " cantus firmus " + std::string(sample->command);
    return "Counterpoint";
}

std::optional<ExportFormat> FormatOf(const ExportOptions& options) {
    if (!options.format.empty()) return ExportFormatNamed(options.format);
    return ExportFormatOfPath(options.output);
}

// Writes the soprano of --soprano beside the cantus, note against note.
std::string WriteSoprano(Piece& c, const std::string& text) {
    const PitchList soprano = ParsePitchList(text);
    if (!soprano.error.empty()) return soprano.error;
    const int length = c.playHead - 1;
    if (static_cast<int>(soprano.pitches.size()) != length) {
        return "the soprano has " + std::to_string(soprano.pitches.size()) +
               " notes and the cantus " + std::to_string(length);
    }
    for (int p = 1; p <= length; ++p) {
        const int pitch = soprano.pitches[static_cast<std::size_t>(p - 1)];
        if (pitch < 1) return "a soprano note has a pitch of 1 to 127";
        PutWholeNote(c, kCounterpointVoice, p, pitch);
    }
    // As a solve leaves the piece, so that its drawing shows the soprano and its key.
    c.lengthOfPiece = static_cast<std::int16_t>(length);
    c.keyNumber = static_cast<std::int16_t>(PitchClass(NoteAtBar(c.Cantus(), 1)->pitch));
    c.counterpointShown = true;
    return {};
}

}  // namespace

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    PieceInput piece = ReadPieceOptions(options, !options.file.empty());
    if (!piece.error.empty()) return BadInput(err, piece.error);
    if (options.output.empty()) return BadInput(err, "give -o OUT");
    const std::optional<ExportFormat> format = FormatOf(options);
    if (!format) {
        return BadInput(
            err, options.format.empty()
                     ? "say --format musicxml, mxl, midi, pdf, svg or png: '" + options.output +
                           "' has no extension that names one"
                     : "no format '" + options.format + "' (musicxml, mxl, midi, pdf, svg or png)");
    }
    if (!options.soprano.empty() && (options.solve || !options.file.empty()))
        return BadInput(err, "--soprano goes with --sample or --cantus, without --solve");
    if (!options.file.empty()) {
        if (auto refused = OutputIsInput(options.file, options.output))
            return BadInput(err, *refused);
    }

    Piece& c = piece.piece;
    const std::int16_t keyMode = c.mode;
    if (!options.file.empty()) {
        auto read = ReadPieceFile(options.file);
        if (auto* error = std::get_if<std::string>(&read)) return BadInput(err, *error);
        c = std::get<Piece>(read);
        // A composition file holds no key mode; the options give it, as the pop-up does.
        if (!IsMusicXmlPath(options.file)) c.mode = keyMode;
    }
    if (!options.soprano.empty()) {
        const std::string error = WriteSoprano(c, options.soprano);
        if (!error.empty()) return BadInput(err, error);
    }
    bool shown = c.counterpointShown;
    if (options.solve) {
        RandomSource random(options.seed ? *options.seed
                                         : static_cast<unsigned>(std::time(nullptr)));
        shown = SolveInto(c, Rulebook::Classic, piece.rules, options.partial, random);
    }

    if (IsPicture(*format)) {
        // Pictures come from the score's own drawing, in the drawing helper.
        c.counterpointShown = shown;
        const int status =
            WriteScorePicture(c, options.intervals, ExportFormatName(*format), options.output, err);
        if (status != kExitOk) return status;
    } else {
        // The MIDI file sounds with the numbers render takes, and refuses what it refuses.
        if (*format == ExportFormat::Midi) {
            const PlaybackSwitches sounding{.sopranoOn = std::uint8_t(shown ? 1 : 0)};
            if (const std::string error = PlaybackOptionsError(options.settings, c, sounding);
                !error.empty())
                return BadInput(err, error);
        }
        const ExchangePiece exported = PieceOnScore(c, shown, TitleOf(options));
        auto bytes = ExportBytes(exported, *format, options.settings);
        if (auto* refused = std::get_if<ExchangeRefusal>(&bytes))
            return BadInput(err, refused->message);
        if (auto error =
                WriteOutputFile(options.output, std::get<std::vector<std::uint8_t>>(bytes)))
            return BadInput(err, *error);
    }
    if (options.solve && !shown) {
        // Standard output may be the file itself.
        (options.output == kStandardOutput ? err : out) << "No Solution Found\n";
        return kExitNo;
    }
    return kExitOk;
}

int RunImport(const std::string& input, const std::string& output, std::ostream& out,
              std::ostream& err) {
    if (!IsMusicXmlPath(input))
        return BadInput(err, "'" + input + "' is not named as MusicXML (.musicxml, .xml or .mxl)");
    if (auto refused = OutputIsInput(input, output)) return BadInput(err, *refused);
    auto read = ReadPieceFile(input);
    if (auto* error = std::get_if<std::string>(&read)) return BadInput(err, *error);
    const Piece& c = std::get<Piece>(read);
    const CompositionFileImage image = EncodeCompositionFile(c);
    if (auto error = WriteOutputFile(output, image)) return BadInput(err, *error);
    // Standard output may be the file itself.
    PrintTable(output == kStandardOutput ? err : out, ReportOf(c, c.counterpointShown));
    return kExitOk;
}

}  // namespace discant::cli
