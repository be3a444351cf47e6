/*
 * Finds notes in a voice by bar or by tick, and decides whether a piece is consistent. The lookups
 * are binary searches, so they rely on the time order that PieceFault checks. PieceFault tests the
 * settings first, then each voice through VoiceFault, and returns the first fault it meets in
 * words; AssertPieceOk turns that answer into an assertion.
 */
#include "model/piece.h"

#include <algorithm>
#include <cassert>

namespace discant {

std::string LetterName(const Spelling& s) {
    std::string name(1, s.letter);
    // The count is the size of the alteration: -2 on B gives "Bbb", and 0 appends nothing.
    name.append(static_cast<std::size_t>(s.alter < 0 ? -s.alter : s.alter),
                s.alter > 0 ? '#' : 'b');
    return name;
}

Note WholeNote(int bar, int pitch, Spelling spelling) {
    return Note{(bar - 1) * kTicksPerBar, kTicksPerBar, static_cast<std::int16_t>(pitch), spelling,
                false};
}

namespace {

// A template so that the const and the mutable NoteAtBar share one search; the pointer returned is
// const when the voice is.
template <typename Notes>
auto* FindAtBar(Notes& voice, int bar) {
    const int onset = (bar - 1) * kTicksPerBar;
    const auto at = std::lower_bound(voice.begin(), voice.end(), onset,
                                     [](const Note& n, int tick) { return n.onset < tick; });
    // Only a note beginning exactly on the barline counts; bar 3 needs an onset of 16, and a note
    // at 18 gives null.
    return at != voice.end() && at->onset == onset ? &*at : nullptr;
}

std::string VoiceName(int voice) {
    return voice == kCantusVoice ? "the cantus" : "the counterpoint";
}

std::optional<std::string> VoiceFault(const VoiceNotes& notes, int voice) {
    const std::string who = VoiceName(voice);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        const std::string at = who + " at tick " + std::to_string(n.onset);
        // Negative onsets are turned away before the divisions below, which round toward zero and
        // would put tick -1 in the first bar. No note may end after tick 15 * 8 = 120.
        if (n.onset < 0 || !IsWrittenLength(n.length) || n.End() > kMaxBars * kTicksPerBar)
            return at + " has no written length within the piece";
        // End() is the first tick after the note, so the last sounding tick is compared: a whole
        // note at 8 ends at 16, and 15 / 8 equals 8 / 8.
        if (n.onset / kTicksPerBar != (n.End() - 1) / kTicksPerBar)
            return at + " crosses a barline";
        if (n.pitch < 1 || n.pitch > 127) return at + " has pitch " + std::to_string(n.pitch);
        if (!SpellsPitch(n.spelling, n.pitch)) return at + " is spelled as another pitch";
        // Notes may touch or leave a rest between them. As lengths are positive by now, this also
        // forces rising onsets.
        if (i > 0 && notes[i - 1].End() > n.onset) return at + " overlaps the note before";
        if (n.tie) {
            // A rest after the note breaks the tie, and so does the end of the voice.
            const bool next = i + 1 < notes.size() && notes[i + 1].onset == n.End() &&
                              notes[i + 1].pitch == n.pitch;
            if (!next) return at + " is tied to no note of its pitch";
        }
        if (voice == kCantusVoice &&
            (n.onset % kTicksPerBar != 0 || n.length != kTicksPerBar || n.tie))
            return at + " is not a whole note on a barline";
    }
    return std::nullopt;
}

}  // namespace

const Note* NoteAtBar(const VoiceNotes& voice, int bar) {
    return FindAtBar(voice, bar);
}

Note* NoteAtBar(VoiceNotes& voice, int bar) {
    return FindAtBar(voice, bar);
}

const Note* NoteSounding(const VoiceNotes& voice, int tick) {
    const auto after = std::upper_bound(voice.begin(), voice.end(), tick,
                                        [](int t, const Note& n) { return t < n.onset; });
    // `after` is the first note starting later than the tick, so only the one before it can still
    // be sounding.
    if (after == voice.begin()) return nullptr;
    const Note& n = *std::prev(after);
    return tick < n.End() ? &n : nullptr;
}

int TypedCantusBars(const Piece& piece) {
    return piece.playHead - 1;
}

std::optional<std::string> PieceFault(const Piece& piece) {
    if (piece.species < 1 || piece.species > 5)
        return "species " + std::to_string(piece.species) + " is not one of 1 to 5";
    if (piece.cantusPlace != CantusPlace::Lower && piece.cantusPlace != CantusPlace::Upper)
        return "the cantus is neither the upper nor the lower voice";
    if (!IsKeyMode(piece.mode)) return "mode " + std::to_string(piece.mode) + " is no key mode";
    if (piece.keyNumber < 0 || piece.keyNumber > 11)
        return "key " + std::to_string(piece.keyNumber) + " is no pitch class";
    if (piece.playHead < 1 || piece.playHead > kMaxBars + 1)
        return "entry point " + std::to_string(piece.playHead) + " is outside 1 to 16";
    if (piece.lengthOfPiece < 0 || piece.lengthOfPiece > kMaxBars)
        return "length " + std::to_string(piece.lengthOfPiece) + " is outside 0 to 15";
    for (int v = 0; v < kVoiceCount; ++v) {
        if (auto fault = VoiceFault(piece.voices[static_cast<std::size_t>(v)], v)) return fault;
    }
    return std::nullopt;
}

void AssertPieceOk([[maybe_unused]] const Piece& piece) {
#ifndef NDEBUG
    // With NDEBUG defined nothing is checked, and an inconsistent piece goes on unnoticed.
    const auto fault = PieceFault(piece);
    assert(!fault && "the piece lost its consistency");
#endif
}

}  // namespace discant
