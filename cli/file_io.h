#pragma once

// Reading the start of an input file and writing an output file whole or not at all, by the
// program's own rules for files, with messages for the command line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace discant::cli {

// At most `count` bytes from the start of a regular file; a folder, a pipe or a device is
// refused (reading a pipe could wait for ever). The error names the file.
std::variant<std::vector<std::uint8_t>, std::string> ReadFileStart(const std::string& path,
                                                                   std::size_t count);

// The output name that means standard output, for every command that writes a file.
inline constexpr std::string_view kStandardOutput = "-";

// Makes `bytes` the whole of the output `path`: standard output for "-", else a file written
// all or nothing by the core's one way of writing (storage/replacing_file.h). The error names
// the output and says why.
std::optional<std::string> WriteOutputFile(const std::string& path,
                                           std::span<const std::uint8_t> bytes);

// Why `output` may not be written by a command that reads `input`: it is that same file, through
// links too, and would be lost. Nothing when it may.
std::optional<std::string> OutputIsInput(const std::string& input, const std::string& output);

}  // namespace discant::cli
