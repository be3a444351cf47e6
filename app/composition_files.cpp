#include "app/composition_files.h"

#include <optional>

#include "app/application.h"
#include "app/refusal.h"
#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
#include "storage/composition_file.h"
#include "storage/replacing_file.h"

namespace discant {

OSStatus OpenComposition(Application& app) {
    if (const auto path = app.toolkit.AskFileToOpen()) OpenCompositionFile(app, *path);
    return noErr;
}

OSStatus SaveComposition(Application& app) {
    if (const auto path = app.toolkit.AskFileToSave()) SaveCompositionFile(app, *path);
    return noErr;
}

bool OpenCompositionFile(Application& app, const std::string& path) {
    PieceChange change(app);
    std::optional<FileRefusal> refused;
    if (app.mainWindow) {
        MainWindowScore score(app);
        refused = OpenCompositionFileAt(app.composition, path, score);
    } else {
        refused = OpenCompositionFileAt(app.composition, path);
    }
    if (refused) {
        using Kind = FileRefusal::Kind;
        const bool unread = refused->kind == Kind::Unreadable || refused->kind == Kind::NotAFile;
        Refuse(app, unread ? "Can't read that file" : "Can't open: " + refused->reason);
        return false;
    }
    RedrawKeyAndRows(app);
    MarkSaved(app, path);
    return true;
}

bool SaveCompositionFile(Application& app, const std::string& path) {
    const Composition& c = app.composition;
    // A search that failed with partial results hidden leaves its soprano in the grid, unseen:
    // what is saved is what the score shows, the cantus alone.
    Grid shown = c.note;
    if (!SopranoOnScore(c, app.display.showPartial)) {
        for (VoicePair& position : shown) ClearANoteRecord(position[kSoprano]);
    }
    const CompositionFileImage image = EncodeCompositionFile(c.playHead, shown);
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
