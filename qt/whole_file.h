#pragma once

// Writing a file all or nothing: the new content goes to a temporary file beside it, which
// replaces the file only once it is complete.

#include <cstdint>
#include <span>

#include <QString>

namespace discant {

// False when the file could not be written; the file it was to replace is then untouched and no
// partial file is left behind. Over a symbolic link the regular file it leads to is written;
// anything else that is not a regular file (a device, a pipe, a folder) is refused.
bool WriteWholeFile(const QString& path, std::span<const std::uint8_t> bytes);

}  // namespace discant
