#include "cli/playback_options.h"

#include <string_view>

#include "cli/notation.h"

namespace discant::cli {

namespace {

// Each number within what gives sound: a tempo above 3600 notes a minute would make notes
// shorter than a tick, and a MIDI file's tempo of them shorter than its clock can say.
struct SettingRange {
    std::string_view option;
    std::int32_t PlaybackSettings::*field;
    std::int32_t lowest, highest;
};
constexpr SettingRange kSettingRanges[] = {
    {"--tempo", &PlaybackSettings::tempo, 1, 3600},
    {"--velocity", &PlaybackSettings::velocity, 0, 127},
    {"--instrument", &PlaybackSettings::instrument, 1, 128},
};

std::string RangeError(const PlaybackSettings& settings) {
    for (const SettingRange& range : kSettingRanges) {
        const std::int32_t value = settings.*range.field;
        if (value < range.lowest || value > range.highest) {
            return std::string(range.option) + " " + std::to_string(value) + " is outside " +
                   std::to_string(range.lowest) + " to " + std::to_string(range.highest);
        }
    }
    return {};
}

// The transposition's range depends on the notes it moves: it must keep each sounding soprano
// note within MIDI's 0 to 127.
std::string TranspositionError(const Piece& c, const PlaybackSwitches& switches,
                               std::int32_t octaves) {
    if (switches.sopranoOn == 0) return {};
    for (const Note& note : c.Counterpoint()) {
        if (note.onset >= c.lengthOfPiece * kTicksPerBar) break;
        const int pitch = note.pitch;
        const std::int64_t moved = pitch + std::int64_t{12} * octaves;
        if (moved < 0 || moved > 127) {
            return "--transpose " + std::to_string(octaves) + " moves the soprano's " +
                   PitchName(pitch) + " outside the MIDI range (0 to 127)";
        }
    }
    return {};
}

}  // namespace

std::string PlaybackOptionsError(const PlaybackSettings& settings, const Piece& c,
                                 const PlaybackSwitches& switches) {
    if (std::string error = RangeError(settings); !error.empty()) return error;
    return TranspositionError(c, switches, settings.transpose);
}

}  // namespace discant::cli
