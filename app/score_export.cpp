/*
 * Exports the score as a picture or as notes, the file name's extension deciding which. Both
 * routes work on a copy of the piece marked with whether the soprano is on the score, produce the
 * complete bytes in memory and pass them to WriteExport. A failure at any stage goes through
 * Refuse and comes back as false, so callers need not report it again.
 */
#include "app/score_export.h"

#include <filesystem>
#include <optional>
#include <span>
#include <variant>

#include "app/application.h"
#include "editing/refusal.h"
#include "engine/rule_catalogue.h"
#include "exchange/export_format.h"
#include "model/utf8_text.h"
#include "storage/replacing_file.h"
#include "view/score_picture.h"

namespace discant {

namespace {

bool SopranoShown(const Application& app) {
    return SopranoOnScore(app);
}

// Writes the exported bytes, or says why they could not be written.
bool WriteExport(Application& app, const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::error_code error = WriteWholeFile(path, bytes);
    // An empty error code means success.
    if (!error) return true;
    // A target that is not a regular file gets its own wording; other failures add the reason from
    // WriteFailureWords.
    Refuse(app, error == FileError::NotARegularFile
                    ? "Can't export over that: it is not a file"
                    : "Couldn't export the score to that file: " + WriteFailureWords(error));
    return false;
}

// The piece's name in the other program: that of its composition file, when it has one. A file's
// name is bytes; the score's text is UTF-8.
std::string TitleOfPiece(const Application& app) {
    if (app.filePath.empty()) return "Counterpoint";
    // The stem drops the folder and the last extension, so "work/dorian.two.txt" gives
    // "dorian.two".
    return ShownAsUtf8(std::filesystem::path(app.filePath).stem().string());
}

bool ExportPicture(Application& app, const std::string& path, PictureFormat format) {
    // A copy, so that setting the flag leaves the session's piece alone. It is set before the
    // content is filled in, because the grand staff choice is made from this copy.
    Piece piece = app.piece;
    piece.counterpointShown = SopranoShown(app);
    const ScorePictureContent content{
        .sopranoShown = piece.counterpointShown,
        .harmonicRow = app.display.showHIntervals,
        .melodicRow = app.display.showMIntervals,
        .grandStaff = OnGrandStaff(piece, app.display.staves),
        .title = TitleOfPiece(app),
    };
    const std::optional<std::vector<std::uint8_t>> bytes =
        ScorePictureBytes(app.toolkit, piece, content, format, PaperFromEnvironment());
    // Nothing has been written yet, so a failed drawing leaves a file already at the path
    // untouched.
    if (!bytes) {
        Refuse(app, "Couldn't draw the score into a picture");
        return false;
    }
    return WriteExport(app, path, *bytes);
}

// MusicXML, MXL or MIDI: the notes on the score, sounding as playback is set.
bool ExportNotes(Application& app, const std::string& path, ExportFormat format) {
    const ScoreDetails details{TitleOfPiece(app), std::string(RulebookName(app.rules.rulebook))};
    // Copied for the same reason as in ExportPicture: the flag belongs to this export.
    Piece shown = app.piece;
    shown.counterpointShown = SopranoShown(app);
    const auto bytes = ExportBytes(NotesOnScore(shown), details, format, app.settings);
    // The result holds either a refusal with its message or the bytes, so the refusal is ruled out
    // before std::get takes the bytes.
    if (const auto* refused = std::get_if<ExchangeRefusal>(&bytes)) {
        Refuse(app, refused->message);
        return false;
    }
    return WriteExport(app, path, std::get<std::vector<std::uint8_t>>(bytes));
}

}  // namespace

OSStatus ExportScore(Application& app) {
    // The outcome is dropped because ExportScoreFile has already told the user of a failure; a
    // cancelled dialog gives no path.
    if (const auto path = app.toolkit.AskFileToExport()) ExportScoreFile(app, *path);
    return noErr;
}

bool ExportScoreFile(Application& app, const std::string& path) {
    const std::optional<ExportFormat> format = ExportFormatOfPath(path);
    if (!format) {
        Refuse(app, "Can't export: name the file .pdf, .svg, .png, .musicxml, .mxl or .mid");
        return false;
    }
    // Picture formats are recognised by the export format's name; a name that is not a picture's
    // falls through to the note formats.
    if (const auto picture = PictureFormatNamed(ExportFormatName(*format)))
        return ExportPicture(app, path, *picture);
    return ExportNotes(app, path, *format);
}

}  // namespace discant
