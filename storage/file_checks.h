#pragma once

// Reading and writing files without harm. Only a regular file is read: a pipe would block the
// program and a device may never end. Only a regular file is written over: a save renames a new
// file into place, which would put a plain file where a device or a pipe was.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace discant {

enum class Unreadable {
    Missing,     // nothing there, or no right to read it
    Folder,      // a folder
    NotAFile,    // a device, a pipe or a socket
    ReadFailed,  // the file opened but reading it failed
};

// The first `most` bytes of the regular file at `path` (symbolic links followed); fewer when the
// file is shorter. Anything but a regular file is refused before it is opened.
std::variant<std::vector<std::uint8_t>, Unreadable> ReadFileHead(const std::string& path,
                                                                 std::size_t most);

// Where a write meant for `path` goes: `path` itself when nothing is there yet or it is a
// regular file, and the regular file at the end of a symbolic link. Nothing when `path` is
// anything else: a folder, a device, a pipe, a socket, or a link that leads to none of these.
std::optional<std::string> WriteTarget(const std::string& path);

// True when both paths name one existing file (the same device and inode), whatever the links.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace discant
