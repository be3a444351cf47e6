#pragma once

// The one way the programs write a file: all or nothing. The new content goes to a temporary
// file in the same folder, which takes the place of the old file by a rename only once it is
// complete. Until then, and whenever the writing fails, the old file stays as it was, and no
// partial or temporary file is left behind. A path is bytes: it is written as given, never
// converted. A symbolic link is followed to the regular file it leads to; anything else that is
// not a regular file (a folder, a device, a pipe) is refused, since the rename would replace it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace discant {

// The program's own reasons beside the system's.
enum class FileError {
    NotARegularFile = 1,  // a folder, a device, a pipe, or a link to one of them
};
const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError error);

class ReplacingFile {
  public:
    // A temporary file beside the file `path` names (through its links), with the permissions
    // that file has, or a new file would get. Nothing, with the reason in `error`, when `path`
    // is no place for a file or the temporary file cannot be made.
    static std::optional<ReplacingFile> Create(const std::string& path, std::error_code& error);

    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&& other) noexcept;
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();

    // Where to write the new content.
    int Descriptor() const { return fd_; }
    // Flushes the new content to the disk and renames it over the target; why not, with the old
    // file left in place and the temporary file removed, when either fails.
    std::error_code Commit();

  private:
    ReplacingFile(std::string target, std::string temporary, int fd);

    std::string target_, temporary_;
    int fd_ = -1;
};

// Writes all of `bytes` to the descriptor; why not, when the descriptor took less (a full disk,
// a size limit, a closed pipe).
std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes);

// Makes `bytes` the whole content of the file `path` names, through a ReplacingFile. Why it
// could not, when it could not; the old file then stays as it was.
std::error_code WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Flushes what was printed to standard output; why not, when any of it could not be written (a
// full disk, a closed pipe, no standard output at all).
std::error_code FlushStandardOutput();

// The reason of a failed write in a sentence's words ("the disk is full").
std::string WriteFailureWords(std::error_code error);

// When the process is told to stop (SIGTERM, SIGINT, SIGHUP), the temporary files of writes not
// yet committed are removed before it stops as the signal says. Called once at start.
void RemoveUnfinishedFilesWhenStopped();

}  // namespace discant

template <>
struct std::is_error_code_enum<discant::FileError> : std::true_type {};
