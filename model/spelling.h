#pragma once

// How a pitch is spelled for the staff: letter, accidental, octave number and ledger lines.
// Black keys are spelled as the sharp of the letter below.

#include <cstdint>

#include "model/note_record.h"

namespace discant {

constexpr int PitchClass(int pitch) {
    return ((pitch % 12) + 12) % 12;
}

constexpr char GetNoteName(int pitch) {
    constexpr char kNames[12] = {'C', 'C', 'D', 'D', 'E', 'F', 'F', 'G', 'G', 'A', 'A', 'B'};
    return kNames[PitchClass(pitch)];
}

constexpr std::int16_t GetAccidental(int pitch) {
    constexpr std::int16_t kSharps[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    return kSharps[PitchClass(pitch)];
}

// The A-based octave number: ceiling((pitch - 8) / 12 + 1), which for every pitch equals
// floor((pitch - 9) / 12) + 2. 44 (G#2) gives 4, 45 (A2) gives 5, 60 (middle C) gives 6.
constexpr std::int16_t OctaveOfPitch(int pitch) {
    const int shifted = pitch - 9;
    const int floorDiv = shifted >= 0 ? shifted / 12 : -((-shifted + 11) / 12);
    return static_cast<std::int16_t>(floorDiv + 2);
}

// The octave number that places a note of this letter and sign at its letter's place: that of
// the natural letter. It differs from the pitch's own octave number only for a flat A, whose
// pitch lies below the A where the numbers change (A flat 44 is drawn beside A 45, octave 5).
constexpr std::int16_t DrawnOctave(int pitch, int accidental) {
    if (accidental == kFlat) return OctaveOfPitch(pitch + 1);
    if (accidental == kSharp) return OctaveOfPitch(pitch - 1);
    return OctaveOfPitch(pitch);
}

constexpr std::int16_t GetOctave(const NoteRecord& record) {
    return OctaveOfPitch(record.pitch);
}

// The octave number that places a note of this letter and sign at its letter's place: that of
// the natural letter, a semitone above a flat and below a sharp. It differs from the pitch's own
// octave number only for a typed flat A, whose pitch lies below the A where the numbers change
// (A flat 44 is drawn beside A 45, octave 5).
constexpr std::int16_t DrawnOctave(int pitch, std::int16_t accidental) {
    if (accidental == kFlat) return OctaveOfPitch(pitch + 1);
    if (accidental == kSharp) return OctaveOfPitch(pitch - 1);
    return OctaveOfPitch(pitch);
}

// The letter a note of this pitch and sign is drawn by: a flat takes the letter above, a sharp
// the letter below (a typed B sharp is a B, not a C).
constexpr char DrawnNoteName(int pitch, std::int16_t accidental) {
    if (accidental == kFlat) return GetNoteName(pitch + 1);
    if (accidental == kSharp) return GetNoteName(pitch - 1);
    return GetNoteName(pitch);
}

// The ledger table: the signed number of ledger lines of a pitch, and through `shift` whether its
// head lies in a space so that the first line is half a space toward the staff.
constexpr std::int16_t GetLegerLines(int pitch, std::uint8_t& shift) {
    struct Row {
        int from, to;
        std::int16_t lines;
        std::uint8_t shift;
    };
    // Below the bass staff a note in a space counts one line more: its outermost line falls on
    // the bottom line of the staff.
    constexpr Row kTable[] = {
        {33, 34, -3, 0}, {35, 35, -3, 1}, {36, 37, -2, 0}, {38, 39, -2, 1}, {40, 40, -1, 0},
        {60, 61, 1, 0},  {81, 82, 1, 0},  {83, 83, 1, 1},  {84, 85, 2, 0},  {86, 87, 2, 1},
        {88, 88, 3, 0},  {89, 90, 3, 1},  {91, 92, 4, 0},
    };
    for (const Row& row : kTable) {
        if (pitch >= row.from && pitch <= row.to) {
            shift = row.shift;
            return row.lines;
        }
    }
    shift = 0;
    return 0;
}

// The range of the ledger table: the notes the staves draw, and so the range a cantus note may
// hold, whether stepped or placed with the mouse.
inline constexpr std::int16_t kLowestStaffPitch = 33;
inline constexpr std::int16_t kHighestStaffPitch = 92;
constexpr bool OnTheStaves(int pitch) {
    return pitch >= kLowestStaffPitch && pitch <= kHighestStaffPitch;
}

// Spells `pitch` into every spelling field of `record` (name, pitch, octave, accidental, ledger
// lines and shift) and marks it filled; the other fields keep what they held.
constexpr void SpellRecord(NoteRecord& record, int pitch) {
    record.name = GetNoteName(pitch);
    record.pitch = static_cast<std::int16_t>(pitch);
    record.octave = OctaveOfPitch(pitch);
    record.accidental = GetAccidental(pitch);
    record.ledgerLines = GetLegerLines(pitch, record.ledgerShift);
    record.filled = 1;
}

// Spells `pitch` as the letter `accidental` (-1 flat, 0, +1 sharp) away from it: Bb rather than
// A#. The octave and ledger lines are the letter's.
constexpr void SpellRecordAs(NoteRecord& record, int pitch, int accidental) {
    if (accidental < -1 || accidental > 1) {
        SpellRecord(record, pitch);
        return;
    }
    SpellRecord(record, pitch - accidental);
    record.pitch = static_cast<std::int16_t>(pitch);
    record.accidental = accidental > 0 ? kSharp : accidental < 0 ? kFlat : kNoAccidental;
}

}  // namespace discant
