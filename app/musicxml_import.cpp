#include "app/musicxml_import.h"

#include <optional>
#include <variant>
#include <vector>

#include "app/application.h"
#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
#include "editing/refusal.h"
#include "exchange/musicxml_reader.h"
#include "model/record_grid.h"
#include "storage/file_checks.h"
#include "view/score_layout.h"

namespace discant {

OSStatus ImportMusicXmlScore(Application& app) {
    if (const auto path = app.toolkit.AskFileToImport()) ImportMusicXmlFile(app, *path);
    return noErr;
}

bool ImportMusicXmlFile(Application& app, const std::string& path) {
    // One byte past the largest score the reader takes is enough to see that it is too large.
    const auto head = ReadFileHead(path, kLargestMusicXmlFile + 1);
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&head);
    if (bytes == nullptr) {
        Refuse(app, "Can't read that file");
        return false;
    }
    PieceChange change(app);
    const auto read = ReadMusicXml(*bytes);
    if (const auto* refused = std::get_if<ExchangeRefusal>(&read)) {
        Refuse(app, refused->message);
        return false;
    }
    // A piece the composition records hold comes in as it always has (spelled as the program
    // stores notes); any other stands as the score writes it.
    Piece piece = std::get<ImportedPiece>(read).piece;
    if (!RecordsCannotHold(piece)) {
        const auto held = DecodeMusicXml(*bytes);
        if (const auto* asStored = std::get_if<Piece>(&held)) piece = *asStored;
    }
    ShowLoadedPiece(app, piece);
    // The next solve takes its mode from the pop-up, which must show the one the score names.
    if (Control* mode = app.mainWindow ? app.mainWindow->FindControl(ModeCtrlID) : nullptr)
        mode->SetValue(app.piece.mode + 1);
    RedrawKeyAndRows(app);
    // An imported score is a new piece: saving it asks for a file of its own.
    app.filePath.clear();
    return true;
}

}  // namespace discant
