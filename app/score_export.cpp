#include "app/score_export.h"

#include <filesystem>
#include <optional>
#include <variant>

#include "app/application.h"
#include "app/refusal.h"
#include "engine/rule_catalogue.h"
#include "exchange/export_format.h"
#include "storage/file_checks.h"
#include "view/score_picture.h"

namespace discant {

namespace {

bool SopranoShown(const Application& app) {
    return SopranoOnScore(app.composition, app.display.showPartial);
}

bool ExportPicture(Application& app, const std::string& path, PictureFormat format) {
    const ScorePictureContent content{
        .sopranoShown = SopranoShown(app),
        .harmonicRow = app.display.showHIntervals,
        .melodicRow = app.display.showMIntervals,
    };
    const bool written = app.toolkit.WritePictureFile(
        path, format, kScorePictureWidth, kScorePictureHeight,
        [&](Window& picture) { DrawScorePicture(app.toolkit, picture, app.composition, content); });
    if (!written) Refuse(app, "Couldn't export the score to that file");
    return written;
}

// The piece's name in the other program: that of its composition file, when it has one.
std::string TitleOfPiece(const Application& app) {
    if (app.filePath.empty()) return "Counterpoint";
    return std::filesystem::path(app.filePath).stem().string();
}

// MusicXML, MXL or MIDI: the notes on the score, sounding as playback is set.
bool ExportNotes(Application& app, const std::string& path, ExportFormat format) {
    const ScoreDetails details{TitleOfPiece(app), std::string(RulebookName(app.rules.rulebook))};
    const auto bytes = ExportBytes(PieceOnScore(app.composition, SopranoShown(app)), details,
                                   format, app.settings);
    if (const auto* refused = std::get_if<ExchangeRefusal>(&bytes)) {
        Refuse(app, refused->message);
        return false;
    }
    // Never over a device, a pipe or a folder: the rename of the write would replace it.
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) {
        Refuse(app, "Can't export over that: it is not a file");
        return false;
    }
    if (!app.toolkit.WriteWholeFile(*target, std::get<std::vector<std::uint8_t>>(bytes))) {
        Refuse(app, "Couldn't export the score to that file");
        return false;
    }
    return true;
}

}  // namespace

OSStatus ExportScore(Application& app) {
    if (const auto path = app.toolkit.AskFileToExport()) ExportScoreFile(app, *path);
    return noErr;
}

bool ExportScoreFile(Application& app, const std::string& path) {
    const std::optional<ExportFormat> format = ExportFormatOfPath(path);
    if (!format) {
        Refuse(app, "Can't export: name the file .pdf, .svg, .png, .musicxml, .mxl or .mid");
        return false;
    }
    if (const auto picture = PictureFormatNamed(ExportFormatName(*format)))
        return ExportPicture(app, path, *picture);
    return ExportNotes(app, path, *format);
}

}  // namespace discant
