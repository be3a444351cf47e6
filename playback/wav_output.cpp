/*
 * Decides from the path and the first 12 bytes of what is there whether a rendering may replace
 * it.
 */
#include "playback/wav_output.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "storage/file_checks.h"

namespace discant {

std::optional<std::string> WavOutputRefusal(const std::string& path) {
    if (path == "-") return std::nullopt;
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) return "'" + path + "' is not a regular file";
    // A file there that cannot be read is left for the write to refuse.
    const auto head = ReadFileHead(*target, 12);
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&head);
    if (bytes == nullptr || bytes->empty()) return std::nullopt;
    constexpr std::string_view kRiff = "RIFF", kWave = "WAVE";
    // A WAV file has RIFF at bytes 0 to 3, a length at 4 to 7 and WAVE at 8 to 11. The size is
    // tested first because the comparisons would read past the end of a shorter head.
    const bool wav = bytes->size() == 12 &&
                     std::equal(kRiff.begin(), kRiff.end(), bytes->begin()) &&
                     std::equal(kWave.begin(), kWave.end(), bytes->begin() + 8);
    if (!wav) return "'" + path + "' is not a WAV file; it is left as it is";
    return std::nullopt;
}

}  // namespace discant
