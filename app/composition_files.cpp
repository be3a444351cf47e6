#include "app/composition_files.h"

#include <optional>
#include <string_view>

#include "app/application.h"
#include "app/refusal.h"
#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
#include "storage/composition_file.h"
#include "storage/file_checks.h"

namespace discant {

namespace {

// What the file system takes.
constexpr std::size_t kLongestFileName = 255;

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
    // Never over a device, a pipe or a folder: the rename of a save would replace it.
    const std::optional<std::string> target = WriteTarget(PathForSaving(path));
    if (!target) {
        Refuse(app, "Can't save over that: it is not a composition file");
        return false;
    }
    if (!app.toolkit.WriteWholeFile(*target, image)) {
        Refuse(app, "Couldn't save the composition to that file");
        return false;
    }
    MarkSaved(app, path);
    return true;
}

std::string PathForSaving(std::string path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.size() - nameStart <= kLongestFileName) return path;
    // The extension stays, so that the file is still known for a composition.
    constexpr std::string_view kExtension = ".discant";
    const std::string_view extension =
        std::string_view(path).ends_with(kExtension) ? kExtension : std::string_view();
    std::size_t end = nameStart + kLongestFileName - extension.size();
    // Back to the first byte of a UTF-8 character.
    while (end > nameStart && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80) --end;
    path.resize(end);
    path += extension;
    return path;
}

}  // namespace discant
