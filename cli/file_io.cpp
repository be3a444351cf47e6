/*
 * Wraps the storage layer's file functions for the command line, turning their reasons and error
 * codes into sentences that name the file. Success is the bytes when reading and an empty optional
 * when writing.
 */
#include "cli/file_io.h"

#include <unistd.h>

#include "storage/file_checks.h"
#include "storage/replacing_file.h"

namespace discant::cli {

std::variant<std::vector<std::uint8_t>, std::string> ReadFileStart(const std::string& path,
                                                                   std::size_t count) {
    auto head = ReadFileHead(path, count);
    // The bytes are moved out of the local result, so a large score is not copied.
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

std::optional<std::string> WriteOutputFile(const std::string& path,
                                           std::span<const std::uint8_t> bytes) {
    // Standard output cannot be replaced as a whole like a file: if writing fails midway, the
    // bytes already sent stay sent.
    if (path == kStandardOutput) {
        if (const std::error_code error = WriteAll(STDOUT_FILENO, bytes))
            return "cannot write the output: " + error.message();
        return std::nullopt;
    }
    if (const std::error_code error = WriteWholeFile(path, bytes))
        return "cannot write '" + path + "': " + error.message();
    return std::nullopt;
}

std::optional<std::string> OutputIsInput(const std::string& input, const std::string& output) {
    // "-" is tested first, so it is never compared as though it were a path.
    if (output == kStandardOutput || !SameFile(input, output)) return std::nullopt;
    return "'" + output + "' is the file read; it is left as it is";
}

}  // namespace discant::cli
