#pragma once

// Where a rendering may go: a new WAV file replaces only a WAV file, so that a mistyped name never
// costs the user a composition or a picture.

#include <optional>
#include <string>

namespace discant {

// Why `path` may not take a new WAV file: it is not a regular file (after its links), or it is
// one that holds something else than a WAV file (an empty file may be written over). Nothing
// when it may; "-", standard output, always may.
std::optional<std::string> WavOutputRefusal(const std::string& path);

}  // namespace discant
