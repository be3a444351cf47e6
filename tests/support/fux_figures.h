#pragma once

// Fux's Dorian examples (tests/support/fux_examples.h) by figure number, as the engraving's
// tests and benchmark take them, and short voices written as notes "name/ticks", "~" for a tie to
// the next, "-/ticks" for a rest.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/spelling.h"

#include "tests/support/fux_examples.h"

namespace discant::testing {

struct FuxFigure {
    int figure = 0;
    int species = 1;
    CantusPlace cantus = CantusPlace::Lower;
    Piece piece;  // solved, in Dorian, every note shown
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

inline const std::vector<FuxFigure>& FuxFigures() {
    static const std::vector<FuxFigure> figures = [] {
        std::vector<FuxFigure> all;
        for (const FuxExample& example : FuxExamples()) {
            all.push_back({std::stoi(example.figure), example.piece.species,
                           example.piece.cantusPlace, example.piece});
        }
        return all;
    }();
    return figures;
}

inline const Piece& FuxPiece(const FuxFigure& figure) {
    return figure.piece;
}

inline const FuxFigure& FuxFigureNumbered(int number) {
    for (const FuxFigure& figure : FuxFigures())
        if (figure.figure == number) return figure;
    return FuxFigures().front();
}

}  // namespace discant::testing
