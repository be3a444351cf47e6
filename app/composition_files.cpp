#include "app/composition_files.h"

#include <optional>

#include "app/application.h"
#include "app/refusal.h"
#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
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
    const CompositionFileImage image = EncodeCompositionFile(PieceOnScore(app));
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
