#pragma once

// The piece: two voices in time, the cantus firmus and the counterpoint, above or below it, in
// any of the five species. Every layer reads it: the rules and the search, the score, playback,
// the files and exports, undo, the tutor and the state dump.
//
// Time is counted in ticks of an eighth note, the shortest value a species writes: a quarter is
// 2, a half 4, a whole note (one bar of the cantus) 8. A voice is its notes in time order; a gap
// between two notes is a rest. The first-species piece that the program has always edited keeps
// its entry point and its length in bars as it always has: notes may stand beyond the entry
// point (a deleted note keeps its place until one is typed over it), and a counterpoint a failed
// search left behind stays in the piece unshown.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/key_mode.h"

namespace discant {

inline constexpr int kTicksPerQuarter = 2;
inline constexpr int kTicksPerBar = 8;  // a whole note
inline constexpr int kMaxBars = 15;     // the longest cantus firmus
inline constexpr int kVoiceCount = 2;
inline constexpr int kCantusVoice = 0;
inline constexpr int kCounterpointVoice = 1;

// The written lengths a voice may hold: eighth, quarter, dotted quarter, half, dotted half, whole.
constexpr bool IsWrittenLength(int ticks) {
    return ticks == 1 || ticks == 2 || ticks == 3 || ticks == 4 || ticks == 6 || ticks == 8;
}

// How a note is written: its letter and how far it is raised (+1 sharp, +2 double sharp) or
// lowered (-1 flat, -2 double flat).
struct Spelling {
    char letter = 'C';  // 'A'..'G'
    std::int8_t alter = 0;
    friend bool operator==(const Spelling&, const Spelling&) = default;
};

// The pitch class of a natural letter: C 0, D 2, ... B 11; -1 for anything else.
constexpr int LetterPitchClass(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

// Whether the spelling writes this pitch: the letter raised or lowered by `alter` lands on it.
constexpr bool SpellsPitch(const Spelling& s, int pitch) {
    const int natural = LetterPitchClass(s.letter);
    if (natural < 0 || s.alter < -2 || s.alter > 2) return false;
    return (((natural + s.alter - pitch) % 12) + 12) % 12 == 0;
}

// The spelling the program gives a pitch by default: a black key as the sharp of the letter below.
constexpr Spelling SharpSpelling(int pitch) {
    constexpr char kLetters[12] = {'C', 'C', 'D', 'D', 'E', 'F', 'F', 'G', 'G', 'A', 'A', 'B'};
    constexpr std::int8_t kAlters[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    const int pc = ((pitch % 12) + 12) % 12;
    return {kLetters[pc], kAlters[pc]};
}

// The letter and its signs: "Bb", "F#", "C".
std::string LetterName(const Spelling& s);

// The octave number of the written note, scientific (C4 is middle C): that of its letter, so B#3
// sounds as C4 and Cb4 as B3.
constexpr int WrittenOctave(int pitch, const Spelling& s) {
    const int natural = pitch - s.alter;
    return (natural >= 0 ? natural / 12 : -((-natural + 11) / 12)) - 1;
}

struct Note {
    int onset = 0;           // ticks from the start of the piece
    int length = 0;          // ticks: a written length
    std::int16_t pitch = 0;  // MIDI-style: 60 is middle C
    Spelling spelling;
    bool tie = false;  // tied to the next note of its voice, which sounds on as one note
    int End() const { return onset + length; }
    friend bool operator==(const Note&, const Note&) = default;
};

// A note of `pitch` filling bar `bar` (1..15), spelled as given.
Note WholeNote(int bar, int pitch, Spelling spelling);

enum class CantusPlace : std::uint8_t { Lower, Upper };

using VoiceNotes = std::vector<Note>;

struct Piece {
    // The cantus firmus (kCantusVoice), whole notes a bar each, and the counterpoint.
    std::array<VoiceNotes, kVoiceCount> voices;
    CantusPlace cantusPlace = CantusPlace::Lower;
    std::int8_t species = 1;  // 1..5
    std::int16_t mode = kModal;
    std::int16_t keyNumber = 0;  // the pitch class a solve took from the first cantus note
    // Where the next typed cantus note goes, in bars: 1 nothing entered, 16 full.
    std::int16_t playHead = 1;
    // The bars that playback, transposition and the other whole-piece operations take: set by a
    // solve and by whatever loads a piece, and left alone by typing.
    std::int16_t lengthOfPiece = 0;
    // The counterpoint stands on the score: found, written, opened or recalled. Otherwise what
    // the counterpoint voice holds is a failed search's leftover, neither drawn nor played.
    bool counterpointShown = false;

    friend bool operator==(const Piece&, const Piece&) = default;

    const VoiceNotes& Cantus() const { return voices[kCantusVoice]; }
    const VoiceNotes& Counterpoint() const { return voices[kCounterpointVoice]; }
    bool CounterpointBelow() const { return cantusPlace == CantusPlace::Upper; }
};

// The note of `voice` that begins at the start of bar `bar`, or null.
const Note* NoteAtBar(const VoiceNotes& voice, int bar);
Note* NoteAtBar(VoiceNotes& voice, int bar);
// The note of `voice` sounding at `tick`, or null (a rest).
const Note* NoteSounding(const VoiceNotes& voice, int tick);

// The cantus notes typed so far: bars 1..playHead - 1.
int TypedCantusBars(const Piece& piece);

// Why the piece is not one the program can hold, in words; none when it is. The checks: voices in
// time order without overlaps, written lengths that stay within their bar, ties only onto the
// next note of the same pitch, spellings that write their pitches, a cantus of whole notes on the
// barlines, and the entry point, length and settings within their ranges.
std::optional<std::string> PieceFault(const Piece& piece);

// Asserts PieceFault in Debug builds; every change to a piece ends with it.
void AssertPieceOk(const Piece& piece);

}  // namespace discant
