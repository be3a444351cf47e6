#pragma once

// Letter names from the mode: which letter each pitch class takes in a piece's scale, and the
// intervals that follow from the letters (C# over F is an augmented fifth, not a minor sixth).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/piece.h"

namespace discant {

struct SearchProblem;

// Letters 0..6 are C D E F G A B.
struct SpelledPitch {
    int letter = 0;
    int accidental = 0;  // -1 flat, +1 sharp
    int octave = 0;      // of the letter's natural note: C4 is middle C
};

enum class Quality { Diminished, Minor, Perfect, Major, Augmented };

struct SpelledInterval {
    int number = 1;  // 1 unison, 2 second ... 8 octave, 10 tenth; always counted upward
    int simple = 1;  // 1..7, the octave and its compounds 8
    Quality quality = Quality::Perfect;
    int semitones = 0;  // of the upper note above the lower, >= 0

    bool perfectConsonance = true;  // unison, fifth, octave and their compounds
    bool consonance = true;         // those, and minor or major thirds and sixths

    int SimpleNumber() const { return simple; }
    bool IsPerfectConsonance() const { return perfectConsonance; }
    bool IsConsonance() const { return consonance; }
};

// The scale a piece is written in, as letters. Major and Minor take the key's major or natural
// minor scale; Modal (and Penta) the church mode that the cantus's notes and final name: the
// collection of seven letters, transposed as few steps from the white keys as holds every cantus
// note, read from the final.
struct ModeSpelling {
    int finalPc = 0;          // the tonic: the key in Major and Minor, the cantus's last note else
    int leadingTonePc = 0;    // a semitone below the final, spelled on the letter below it
    int fictaPc = -1;         // B flat in the white-key modes (the collection's seventh lowered)
    int fictaPartnerPc = -1;  // F, the note whose tritone the flat avoids
    std::uint16_t scale = 0;  // bit pc: in the collection
    bool phrygian = false;    // the final a semitone above the collection's second degree
    std::array<SpelledPitch, 12> byPitchClass{};  // letter and accidental; octave unused
    // Letter steps from C-1 of every MIDI pitch as spelled, so that an interval costs a
    // subtraction: the search asks for many.
    std::array<std::int16_t, 128> letterSteps{};

    SpelledPitch Spell(int pitch) const;
    bool InScale(int pitch) const;
};

ModeSpelling SpellingOf(const SearchProblem& problem);

// The interval between two pitches, spelled, counted from the lower one.
SpelledInterval IntervalBetween(const ModeSpelling& spelling, int a, int b);

// "minor third", "augmented fifth", "octave", "twelfth" ...
std::string IntervalWords(const SpelledInterval& interval);
// The same with its article: "a minor third", "an octave".
std::string IntervalWithArticle(const SpelledInterval& interval);
// Words about an interval with their article: "an augmented fourth", "a dissonant seventh".
std::string WithArticle(const std::string& words);
// The three-character row label by the simple name: "m3 ", "P8 ", "A4 ", "P1 ".
std::string IntervalLabelOf(const SpelledInterval& interval);
// The letters a pitch is written with in the piece: what a note entered without a sign takes.
Spelling WrittenSpelling(const ModeSpelling& spelling, int pitch);
// "C#4", "Bb3".
std::string SpelledName(const ModeSpelling& spelling, int pitch);

// The church mode by name that the problem's notes are judged in: the one named, or the one a
// Modal or Penta cantus makes (D F E D G F A G F E D: Dorian). None in Major and Minor.
std::optional<std::int16_t> ChurchModeOf(const SearchProblem& problem);

// "G Dorian", "F# Phrygian": a church mode by name on the cantus's final.
std::string ModeName(const SearchProblem& problem);
// Why the cantus does not fit its church mode by name, in words: its first note outside the
// mode's notes ("the cantus's F#4 in bar 3 is not a note of D Dorian"). None when it fits, and in
// the program's own four modes, which take any cantus.
std::optional<std::string> CantusOutsideMode(const SearchProblem& problem);

}  // namespace discant
