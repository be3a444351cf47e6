#include "model/sounding_line.h"

namespace discant {

std::optional<int> SoundingPitch(int pitch, std::int64_t octaves) {
    // Saturated, so that any stored number of octaves gives an answer, not an overflow.
    const std::int64_t shift = octaves > 12 ? 12 * 12 : octaves < -12 ? -12 * 12 : 12 * octaves;
    const std::int64_t sounding = pitch + shift;
    if (sounding < 0 || sounding > kHighestMidiPitch) return std::nullopt;
    return static_cast<int>(sounding);
}

std::vector<SoundingNote> SoundingLine(const VoiceNotes& voice, int endTick, std::int64_t octaves) {
    std::vector<SoundingNote> line;
    bool held = false;  // the note before is tied to this one
    for (const Note& note : voice) {
        if (note.onset >= endTick) break;
        const std::optional<int> pitch = SoundingPitch(note.pitch, octaves);
        if (held && pitch && !line.empty() && line.back().end == note.onset) {
            line.back().end = note.End();
        } else if (pitch) {
            line.push_back({note.onset, note.End(), *pitch});
        }
        held = note.tie;
    }
    return line;
}

}  // namespace discant
