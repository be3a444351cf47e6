#include "app/composition_files.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "app/application.h"
#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
#include "storage/composition_file.h"

namespace discant {

namespace {

// What the file system takes.
constexpr std::size_t kLongestFileName = 255;

// The first `most` bytes of a regular file, or nothing when it cannot be read. Anything but a
// regular file is refused before opening: a pipe would block the program.
std::optional<std::vector<std::uint8_t>> ReadFileHead(const std::string& path, std::size_t most) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes(most);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(most));
    if (file.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

// A refusal: the beep, and the reason on the message line when there is a main window.
void Refuse(Application& app, std::string_view message) {
    app.toolkit.SysBeep(30);
    if (app.mainWindow) app.Score().Message(message);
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
    const auto bytes = ReadFileHead(path, kCompositionFileSize);
    if (!bytes) {
        Refuse(app, "Can't read that file");
        return false;
    }
    PieceChange change(app);
    std::optional<FileRefusal> refused;
    if (app.mainWindow) {
        MainWindowScore score(app);
        refused = ReadCompositionFile(app.composition, *bytes, score);
    } else {
        refused = ReadCompositionFile(app.composition, *bytes);
    }
    if (refused) {
        Refuse(app, "Can't open: " + refused->reason);
        return false;
    }
    RedrawKeyAndRows(app);
    MarkSaved(app, path);
    return true;
}

bool SaveCompositionFile(Application& app, const std::string& path) {
    const Composition& c = app.composition;
    const CompositionFileImage image = EncodeCompositionFile(c.playHead, c.note);
    if (!app.toolkit.WriteWholeFile(PathForSaving(path), image)) {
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
    std::size_t end = nameStart + kLongestFileName;
    // Back to the first byte of a UTF-8 character.
    while (end > nameStart && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80) --end;
    path.resize(end);
    return path;
}

}  // namespace discant
