#pragma once

// Fux's two-voice examples in the Dorian mode (Gradus ad Parnassum, figure numbers as in Mann's
// translation), one of each species with the cantus below and above, as pieces. Each voice is
// written as notes "name/ticks", "~" for a tie to the next, "-/ticks" for a rest.

#include <sstream>
#include <string>
#include <string_view>

#include "model/piece.h"

namespace discant::testing {

struct FuxFigure {
    int figure;
    int species;
    CantusPlace cantus;
    std::string_view upper, lower;
};

inline constexpr FuxFigure kFuxFigures[] = {
    {5, 1, CantusPlace::Lower, "A4/8 A4/8 G4/8 A4/8 B4/8 C5/8 C5/8 B4/8 D5/8 C#5/8 D5/8",
     "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8"},
    {6, 1, CantusPlace::Upper, "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8",
     "D3/8 D3/8 A3/8 F3/8 E3/8 D3/8 F3/8 C4/8 D4/8 C#4/8 D4/8"},
    {33, 2, CantusPlace::Lower,
     "A4/4 D5/4 A4/4 B4/4 C5/4 G4/4 A4/4 D5/4 B4/4 C5/4 D5/4 A4/4 C5/4 D5/4 E5/4 B4/4 D5/4 A4/4 "
     "B4/4 C#5/4 D5/8",
     "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8"},
    {35, 2, CantusPlace::Upper, "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8",
     "-/4 D3/4 D4/4 A3/4 C4/4 A3/4 B3/4 A3/4 G3/4 B3/4 D4/4 E4/4 F4/4 C4/4 E4/4 B3/4 D4/4 D3/4 "
     "A3/4 C#4/4 D4/8"},
    {55, 3, CantusPlace::Lower,
     "D4/2 E4/2 F4/2 G4/2 A4/2 B4/2 C5/2 D5/2 E5/2 D5/2 B4/2 C5/2 D5/2 C5/2 Bb4/2 A4/2 Bb4/2 C5/2 "
     "D5/2 E5/2 F5/2 F4/2 A4/2 B4/2 C5/2 A4/2 Bb4/2 C5/2 Bb4/2 A4/2 G4/2 Bb4/2 A4/2 D4/2 E4/2 "
     "F4/2 G4/2 A4/2 B4/2 C#5/2 D5/8",
     "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8"},
    {56, 3, CantusPlace::Upper, "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8",
     "D3/2 E3/2 F3/2 G3/2 A3/2 D3/2 A3/2 B3/2 C4/2 B3/2 G3/2 A3/2 B3/2 A3/2 G3/2 F3/2 E3/2 E4/2 "
     "B3/2 C4/2 D4/2 A3/2 D3/2 E3/2 F3/2 G3/2 A3/2 B3/2 C4/2 D4/2 E4/2 C4/2 D4/2 A3/2 D3/2 D4/2 "
     "C#4/2 A3/2 B3/2 C#4/2 D4/8"},
    {73, 4, CantusPlace::Lower,
     "-/4 A4/4~ A4/4 D5/4~ D5/4 C5/4~ C5/4 Bb4/4~ Bb4/4 G4/4 A4/4 C5/4~ C5/4 F5/4~ F5/4 E5/4~ "
     "E5/4 D5/4~ D5/4 C#5/4 D5/8",
     "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8"},
    {74, 4, CantusPlace::Upper, "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8",
     "-/4 D3/4~ D3/4 D4/4~ D4/4 C4/4~ C4/4 B3/4~ B3/4 E4/4~ E4/4 D4/4~ D4/4 F4/4~ F4/4 E4/4~ "
     "E4/4 D4/4~ D4/4 C#4/4 D4/8"},
    {82, 5, CantusPlace::Lower,
     "-/4 A4/4~ A4/2 D4/2 E4/2 F4/2 G4/2 F4/2 E4/2 G4/2 F4/2 D4/2 D5/4~ D5/2 C5/2 Bb4/2 G4/2 "
     "A4/2 B4/2 C5/4~ C5/4 F5/4~ F5/2 E5/1 D5/1 E5/4~ E5/2 A4/2 D5/4~ D5/4 C#5/4 D5/8",
     "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8"},
    {83, 5, CantusPlace::Upper, "D4/8 F4/8 E4/8 D4/8 G4/8 F4/8 A4/8 G4/8 F4/8 E4/8 D4/8",
     "-/4 D4/4~ D4/4 A3/2 B3/2 C4/2 G3/2 C4/4~ C4/2 B3/1 A3/1 B3/2 A3/2 G3/2 A3/2 B3/2 C4/2 D4/2 "
     "A3/2 D4/4~ D4/2 E4/2 F4/4~ F4/2 E4/1 D4/1 E4/4~ E4/2 A3/2 D4/4~ D4/4 C#4/4 D4/8"},
};

// A note's name ("C#5", "Bb4", "D4") as pitch and spelling.
inline Note NamedNote(std::string_view name, int onset, int length) {
    Note note;
    note.onset = onset;
    note.length = length;
    note.spelling.letter = name[0];
    std::size_t at = 1;
    for (; at < name.size() && (name[at] == '#' || name[at] == 'b'); ++at)
        note.spelling.alter =
            static_cast<std::int8_t>(note.spelling.alter + (name[at] == '#' ? 1 : -1));
    const int octave = std::stoi(std::string(name.substr(at)));
    note.pitch = static_cast<std::int16_t>(12 * (octave + 1) + LetterPitchClass(name[0]) +
                                           note.spelling.alter);
    return note;
}

inline VoiceNotes VoiceOf(std::string_view written) {
    VoiceNotes notes;
    std::istringstream words{std::string(written)};
    std::string word;
    int tick = 0;
    while (words >> word) {
        const std::size_t slash = word.find('/');
        const bool tie = word.back() == '~';
        const int length =
            std::stoi(word.substr(slash + 1, word.size() - slash - 1 - (tie ? 1 : 0)));
        if (word[0] != '-') {
            Note note = NamedNote(std::string_view(word).substr(0, slash), tick, length);
            note.tie = tie;
            notes.push_back(note);
        }
        tick += length;
    }
    return notes;
}

// The figure as the program holds it: solved, in Dorian, every note shown.
inline Piece FuxPiece(const FuxFigure& figure) {
    Piece piece;
    piece.species = static_cast<std::int8_t>(figure.species);
    piece.cantusPlace = figure.cantus;
    piece.mode = kDorian;
    const bool cantusUpper = figure.cantus == CantusPlace::Upper;
    piece.voices[kCantusVoice] = VoiceOf(cantusUpper ? figure.upper : figure.lower);
    piece.voices[kCounterpointVoice] = VoiceOf(cantusUpper ? figure.lower : figure.upper);
    piece.lengthOfPiece = static_cast<std::int16_t>(piece.voices[kCantusVoice].size());
    piece.playHead = static_cast<std::int16_t>(piece.lengthOfPiece + 1);
    piece.keyNumber = static_cast<std::int16_t>(piece.voices[kCantusVoice].front().pitch % 12);
    piece.counterpointShown = true;
    return piece;
}

inline const FuxFigure& FuxFigureNumbered(int number) {
    for (const FuxFigure& figure : kFuxFigures)
        if (figure.figure == number) return figure;
    return kFuxFigures[0];
}

}  // namespace discant::testing
