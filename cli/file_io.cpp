#include "cli/file_io.h"

#include "storage/file_checks.h"
#include "storage/replacing_file.h"

namespace discant::cli {

std::variant<std::vector<std::uint8_t>, std::string> ReadFileStart(const std::string& path,
                                                                   std::size_t count) {
    auto head = ReadFileHead(path, count);
    if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&head)) return std::move(*bytes);
    switch (std::get<Unreadable>(head)) {
        case Unreadable::Folder:
        case Unreadable::NotAFile:
            return "'" + path + "' is not a file";
        case Unreadable::Missing:
            return "cannot read '" + path + "': there is no such file, or no right to read it";
        case Unreadable::ReadFailed:
            break;
    }
    return "cannot read '" + path + "': reading it failed";
}

std::string NotWritable(const std::string& path) {
    return "cannot write '" + path + "': it is a folder, a device or a pipe, not a regular file";
}

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const std::uint8_t> bytes) {
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) return NotWritable(path);
    if (const std::error_code error = ReplaceFileContent(*target, bytes))
        return "cannot write '" + path + "': " + error.message();
    return std::nullopt;
}

}  // namespace discant::cli
