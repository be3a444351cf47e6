/*
 * Maps names and file extensions to export formats, and turns a piece into the bytes of a file.
 * One table serves the lookups in both directions. ExportBytes trims the piece to what stands on
 * the score, checks that it can be written, then hands it to the writer for the format. Picture
 * formats end in a refusal, as their bytes are not made here.
 */
#include "exchange/export_format.h"

#include <algorithm>
#include <array>
#include <string>

#include "exchange/midi_writer.h"
#include "exchange/musicxml_writer.h"
#include "exchange/mxl_archive.h"
#include "exchange/written_pitch.h"

namespace discant {

namespace {

struct FormatName {
    std::string_view name;
    ExportFormat format;
};
// The first name of each format is its own; the others are accepted too.
constexpr std::array<FormatName, 8> kNames = {{
    {"musicxml", ExportFormat::MusicXml},
    {"xml", ExportFormat::MusicXml},
    {"mxl", ExportFormat::Mxl},
    {"midi", ExportFormat::Midi},
    {"mid", ExportFormat::Midi},
    {"pdf", ExportFormat::Pdf},
    {"svg", ExportFormat::Svg},
    {"png", ExportFormat::Png},
}};

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    // The character passes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold beyond ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A score writes octaves from 0 up: the lowest MIDI notes (which only a typed cantus can reach)
// have no place on it.
std::optional<ExchangeRefusal> UnwritableNote(const Piece& piece) {
    for (const VoiceNotes& voice : piece.voices) {
        for (const Note& note : voice) {
            const WrittenPitch written = WrittenPitchOf(note);
            // The search stops at the first note below octave 0, and the message names that one.
            if (written.octave < 0)
                return ExchangeRefusal{"The note " + PitchText(written) +
                                       " lies too low to be written in a score."};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
    const std::string lower = LowerCase(name);
    for (const FormatName& entry : kNames)
        if (entry.name == lower) return entry.format;
    return std::nullopt;
}

std::optional<ExportFormat> ExportFormatOfPath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "takes.v2/score" has no extension, while
    // "takes/score.mid" gives "mid". A trailing dot leaves an empty name, which matches no entry.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    return ExportFormatNamed(path.substr(dot + 1));
}

std::string_view ExportFormatName(ExportFormat format) {
    // The first match wins, so Midi gives "midi" and not "mid"; reordering the table would change
    // the names returned.
    for (const FormatName& entry : kNames)
        if (entry.format == format) return entry.name;
    return {};
}

bool IsPicture(ExportFormat format) {
    return format == ExportFormat::Pdf || format == ExportFormat::Svg ||
           format == ExportFormat::Png;
}

std::variant<std::vector<std::uint8_t>, ExchangeRefusal> ExportBytes(
    const Piece& whole, const ScoreDetails& details, ExportFormat format,
    const PlaybackSettings& settings) {
    // Trimming comes before the checks, so a hidden counterpoint or notes past the typed bars
    // cannot cause a refusal.
    const Piece piece = NotesOnScore(whole);
    if (piece.Cantus().empty()) return ExchangeRefusal{std::string(kNothingToExportMessage)};
    // MIDI skips this check because it stores key numbers and writes no octaves.
    if (format == ExportFormat::MusicXml || format == ExportFormat::Mxl) {
        if (auto refused = UnwritableNote(piece)) return *refused;
    }
    switch (format) {
        case ExportFormat::MusicXml: {
            const std::string text = MusicXmlText(piece, details);
            return std::vector<std::uint8_t>(text.begin(), text.end());
        }
        case ExportFormat::Mxl: {
            std::vector<std::uint8_t> archive = MxlArchiveOf(MusicXmlText(piece, details));
            // An empty archive is taken as the packer's sign of failure.
            if (archive.empty()) return ExchangeRefusal{"The archive could not be packed."};
            return archive;
        }
        case ExportFormat::Midi:
            return MidiFileBytes(piece, details.title, settings);
        case ExportFormat::Pdf:
        case ExportFormat::Svg:
        case ExportFormat::Png:
            break;
    }
    return ExchangeRefusal{"A picture of the score (" + std::string(ExportFormatName(format)) +
                           ") is drawn by the score's own drawing, not written from the notes."};
}

}  // namespace discant
