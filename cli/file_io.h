#pragma once

// Reading the start of an input file and writing an output file whole or not at all.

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

// Writes the bytes to a temporary file beside `path`, then renames it over `path`, so that a
// failure leaves no partial file and the old file, if any, as it was. The error names the file.
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const std::uint8_t> bytes);

}  // namespace discant::cli
