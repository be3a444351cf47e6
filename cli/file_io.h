#pragma once

// Reading the start of an input file and writing an output file whole or not at all, by the
// program's own rules for files, with messages for the command line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace discant::cli {

// At most `count` bytes from the start of a regular file; a folder, a pipe or a device is
// refused (reading a pipe could wait for ever). The error names the file.
std::variant<std::vector<std::uint8_t>, std::string> ReadFileStart(const std::string& path,
                                                                   std::size_t count);

// Why `path` may not take an output file: it is not a regular file, nor a link to one.
std::string NotWritable(const std::string& path);

// Writes the bytes to a temporary file beside `path`, then renames it over `path`, so that a
// failure leaves no partial file and the old file, if any, as it was. Over a symbolic link the
// regular file it leads to is written; a folder, a device or a pipe is refused. The error names
// the file.
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const std::uint8_t> bytes);

}  // namespace discant::cli
