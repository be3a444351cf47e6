/*
 * Turns a piece into the bytes of a file and back, and picks the format for each direction. Saving
 * takes a format chosen from the piece or from a file name and hands the work to the MusicXML
 * export or to the composition encoder. Opening goes by the bytes alone: zip and XML go to the
 * MusicXML reader, and the rest goes to the composition decoder. Failures come back as a refusal
 * with a message. No state is kept between calls.
 */
#include "exchange/piece_file.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "exchange/export_format.h"
#include "exchange/mxl_archive.h"
#include "model/record_grid.h"
#include "storage/composition_file.h"

namespace discant {

namespace {

// XML begins with a byte-order mark or, after blanks, with '<'; a composition file with its
// count, whose first byte is never '<'.
bool LooksLikeXml(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 &&
        ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return true;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return true;
    // Empty or all-blank input finds no first byte and is not XML, so PieceOfFileBytes passes it
    // to the composition decoder.
    const auto first = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) {
        return b != ' ' && b != '\t' && b != '\r' && b != '\n';
    });
    return first != bytes.end() && *first == '<';
}

}  // namespace

PieceFileFormat SavingFormatOf(const Piece& piece) {
    return RecordsCannotHold(piece) ? PieceFileFormat::MusicXml : PieceFileFormat::Composition;
}

std::optional<PieceFileFormat> PieceFileFormatOfPath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: in "a.b/piece" the dot is at 1 and the
    // slash at 3, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(path.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "discant") return PieceFileFormat::Composition;
    // Any other export format falls through to nullopt, since it is not one of the piece file
    // formats.
    if (const std::optional<ExportFormat> format = ExportFormatNamed(extension)) {
        if (*format == ExportFormat::MusicXml) return PieceFileFormat::MusicXml;
        if (*format == ExportFormat::Mxl) return PieceFileFormat::Mxl;
    }
    return std::nullopt;
}

std::variant<std::vector<std::uint8_t>, ExchangeRefusal> PieceFileBytes(
    const Piece& piece, PieceFileFormat format, const ScoreDetails& details) {
    if (format == PieceFileFormat::MusicXml)
        return ExportBytes(piece, details, ExportFormat::MusicXml, {});
    if (format == PieceFileFormat::Mxl) return ExportBytes(piece, details, ExportFormat::Mxl, {});
    // Work on a copy, so the caller keeps its hidden counterpoint. Clearing must come before the
    // check and the encoding, which then both see only the shown notes.
    Piece shown = piece;
    if (!shown.counterpointShown) shown.voices[kCounterpointVoice].clear();
    if (const auto cannot = RecordsCannotHold(shown)) {
        return ExchangeRefusal{"A composition file cannot hold " + *cannot +
                               "; save it as MusicXML (.musicxml or .mxl)."};
    }
    const CompositionFileImage image = EncodeCompositionFile(shown);
    return std::vector<std::uint8_t>(image.begin(), image.end());
}

std::variant<PieceFileContents, ExchangeRefusal> PieceOfFileBytes(
    std::span<const std::uint8_t> bytes, const ImportOptions& options) {
    if (LooksLikeZip(bytes) || LooksLikeXml(bytes)) {
        auto read = ReadMusicXml(bytes, options);
        if (auto* refused = std::get_if<ExchangeRefusal>(&read)) return std::move(*refused);
        // The format reported follows the content, so a zip archive counts as Mxl whatever its
        // file was called.
        return PieceFileContents{
            std::move(std::get<ImportedPiece>(read)),
            LooksLikeZip(bytes) ? PieceFileFormat::Mxl : PieceFileFormat::MusicXml};
    }
    auto decoded = DecodeCompositionFile(bytes);
    if (const auto* refused = std::get_if<FileRefusal>(&decoded)) {
        return ExchangeRefusal{refused->kind == FileRefusal::Kind::NotAComposition
                                   ? "It is not a Discant composition: " + refused->reason + "."
                                   : "It is not a composition: " + refused->reason + "."};
    }
    // The format keeps its default, Composition, which this branch relies on.
    PieceFileContents contents;
    contents.imported.piece = std::move(std::get<Piece>(decoded));
    return contents;
}

}  // namespace discant
