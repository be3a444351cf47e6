#pragma once

// A file written all or nothing: the new content goes to a temporary file in the same folder,
// which takes the place of the old file by a rename only once it is complete. Until then, and
// whenever the writing fails, the old file stays as it was.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace discant {

class ReplacingFile {
  public:
    // A temporary file beside `target` (a path WriteTarget gave), with the permissions the
    // target has, or a new file would get. Nothing when it cannot be made.
    static std::optional<ReplacingFile> Create(const std::string& target);

    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&& other) noexcept;
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();

    // Where to write the new content.
    int Descriptor() const { return fd_; }
    // Flushes the new content to the disk and renames it over the target; false, with the old
    // file left in place, when either fails.
    bool Commit();

  private:
    ReplacingFile(std::string target, std::string temporary, int fd);

    std::string target_, temporary_;
    int fd_ = -1;
};

// Makes `bytes` the whole content of `target` (a path WriteTarget gave) through a ReplacingFile.
// Why it could not, when it could not; the old file then stays as it was.
std::error_code ReplaceFileContent(const std::string& target, std::span<const std::uint8_t> bytes);

}  // namespace discant
