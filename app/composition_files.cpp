#include "app/composition_files.h"

#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

#include "app/application.h"
#include "app/musicxml_import.h"
#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
#include "editing/refusal.h"
#include "engine/rule_catalogue.h"
#include "exchange/piece_file.h"
#include "storage/composition_file.h"
#include "storage/replacing_file.h"

namespace discant {

namespace {

// The message line's words for a file that does not open.
std::string RefusalLine(const FileRefusal& refused) {
    switch (refused.kind) {
        case FileRefusal::Kind::Unreadable:
        case FileRefusal::Kind::NotAFile:
            return "Can't read that file";
        case FileRefusal::Kind::NotAComposition:
            return "Not a Discant composition: " + refused.reason;
        case FileRefusal::Kind::Damaged:
        case FileRefusal::Kind::Folder:
            break;
    }
    return "Can't open: " + refused.reason;
}

// A piece the composition records cannot hold (the counterpoint below, a church mode, species 2
// to 5) is saved as a MusicXML score with Discant's settings, under a name that says so.
bool SaveScoreFile(Application& app, const std::string& chosen) {
    const std::optional<PieceFileFormat> named = PieceFileFormatOfPath(chosen);
    const bool scoreNamed = named && *named != PieceFileFormat::Composition;
    const std::string path =
        scoreNamed ? chosen : std::filesystem::path(chosen).replace_extension(".musicxml").string();
    const PieceFileFormat format = scoreNamed ? *named : PieceFileFormat::MusicXml;
    const ScoreDetails details{.rulebook = std::string(RulebookName(app.rules.rulebook))};
    const auto bytes = PieceFileBytes(PieceOnScore(app), format, details);
    if (const auto* refused = std::get_if<ExchangeRefusal>(&bytes)) {
        Refuse(app, "Couldn't save the piece: " + refused->message);
        return false;
    }
    if (const std::error_code error =
            WriteWholeFile(path, std::get<std::vector<std::uint8_t>>(bytes))) {
        Refuse(app, error == FileError::NotARegularFile
                        ? "Can't save over that: it is not a score file"
                        : "Couldn't save the piece to that file: " + WriteFailureWords(error));
        return false;
    }
    MarkSaved(app, path);
    if (app.mainWindow)
        app.Score().Message(
            "Saved as MusicXML: a Discant composition file holds first species above the cantus "
            "only",
            kBlack);
    return true;
}

}  // namespace

OSStatus OpenComposition(Application& app) {
    if (const auto path = app.toolkit.AskFileToOpen()) OpenCompositionFile(app, *path);
    return noErr;
}

OSStatus SaveComposition(Application& app) {
    if (app.filePath.empty()) return SaveCompositionAs(app);
    SaveCompositionFile(app, app.filePath);
    return noErr;
}

OSStatus SaveCompositionAs(Application& app) {
    if (const auto path = app.toolkit.AskFileToSave()) SaveCompositionFile(app, *path);
    return noErr;
}

bool OpenCompositionFile(Application& app, const std::string& path) {
    // A score saved as MusicXML opens as the import reads it, and stays its file.
    const std::optional<PieceFileFormat> format = PieceFileFormatOfPath(path);
    if (format && *format != PieceFileFormat::Composition) {
        if (!ImportMusicXmlFile(app, path)) return false;
        MarkSaved(app, path);
        return true;
    }
    PieceChange change(app);
    const auto read = ReadCompositionFileAt(path);
    if (const auto* refused = std::get_if<FileRefusal>(&read)) {
        Refuse(app, RefusalLine(*refused));
        return false;
    }
    // The file holds the notes and the entry point; the key and the mode stay as they are.
    Piece opened = std::get<Piece>(read);
    opened.mode = app.piece.mode;
    opened.keyNumber = app.piece.keyNumber;
    ShowLoadedPiece(app, opened);
    RedrawKeyAndRows(app);
    MarkSaved(app, path);
    return true;
}

bool SaveCompositionFile(Application& app, const std::string& path) {
    // A search that failed with partial results hidden leaves its soprano in the piece, unseen:
    // what is saved is what the score shows, the cantus alone.
    const Piece shown = PieceOnScore(app);
    if (SavingFormatOf(shown) != PieceFileFormat::Composition) return SaveScoreFile(app, path);
    const CompositionFileImage image = EncodeCompositionFile(shown);
    if (const std::error_code error = WriteWholeFile(path, image)) {
        Refuse(app,
               error == FileError::NotARegularFile
                   ? "Can't save over that: it is not a composition file"
                   : "Couldn't save the composition to that file: " + WriteFailureWords(error));
        return false;
    }
    MarkSaved(app, path);
    return true;
}

}  // namespace discant
