/*
 * Turns the text file fux_dorian.txt into example pieces for the tests. A "figure" line opens a
 * new example, and the voice lines after it fill that example's voices, token by token, on a
 * running tick count. The length, play head and key of the piece are worked out again after each
 * voice line, and the finished pieces are checked for faults at the end.
 */
#include "tests/support/fux_examples.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string_view>

#include "model/spelling.h"

namespace discant::testing {

namespace {

int TicksOf(std::string_view value) {
    // Ticks count eighth notes, so a dotted half "h." lasts 6.
    constexpr std::pair<std::string_view, int> kValues[] = {{"w", 8},  {"h.", 6}, {"h", 4},
                                                            {"q.", 3}, {"q", 2},  {"e", 1}};
    for (const auto& [letters, ticks] : kValues)
        if (value == letters) return ticks;
    // The failure is recorded without stopping the test; a whole note's ticks are returned so that
    // reading can go on.
    ADD_FAILURE() << "no value '" << value << "'";
    return 8;
}

// "C#5h~": a note; "rh": a rest, which only moves the time on.
void ReadToken(std::string token, VoiceNotes& notes, int& at) {
    if (token == "|") return;
    // The tie mark is taken off first, because the rest of the token is read as the note value.
    const bool tie = !token.empty() && token.back() == '~';
    if (tie) token.pop_back();
    if (token[0] == 'r') {
        at += TicksOf(token.substr(1));
        return;
    }
    Spelling spelling{token[0], 0};
    std::size_t i = 1;
    // Each accidental shifts by one, so "bb" gives -2. At the end of the string token[i] is a null
    // character, which ends the loop.
    for (; token[i] == '#' || token[i] == 'b'; ++i)
        spelling.alter = static_cast<std::int8_t>(spelling.alter + (token[i] == '#' ? 1 : -1));
    const int octave = token[i++] - '0';
    const int length = TicksOf(token.substr(i));
    // With C as pitch class 0, "C#5" gives 12 * 6 + 0 + 1 = 73.
    const int pitch = 12 * (octave + 1) + LetterPitchClass(spelling.letter) + spelling.alter;
    notes.push_back({at, length, static_cast<std::int16_t>(pitch), spelling, tie});
    at += length;
}

}  // namespace

std::vector<FuxExample> FuxExamples() {
    std::ifstream file(std::string(DISCANT_TEST_DATA) + "/fux_dorian.txt");
    EXPECT_TRUE(file) << "no fux_dorian.txt in " << DISCANT_TEST_DATA;
    std::vector<FuxExample> examples;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "figure") {
            FuxExample example;
            std::string place;
            int species = 0;
            // The words between the figure, the species and the place are labels, read and
            // dropped. A place other than "upper" counts as lower.
            words >> example.figure >> word >> species >> word >> place;
            example.piece.species = static_cast<std::int8_t>(species);
            example.piece.cantusPlace = place == "upper" ? CantusPlace::Upper : CantusPlace::Lower;
            example.piece.mode = kDorian;
            example.piece.counterpointShown = true;
            examples.push_back(example);
            continue;
        }
        // A voice line belongs to the figure line before it, so the data file has to start with a
        // figure.
        FuxExample& example = examples.back();
        VoiceNotes& notes =
            example.piece.voices[word == "cantus" ? kCantusVoice : kCounterpointVoice];
        int at = 0;
        while (words >> word) ReadToken(word, notes, at);
        example.lines.push_back(line);
        // Each voice line sets these anew, so the last one read decides: 11 bars give a length of
        // 11 and a play head of 12.
        example.piece.lengthOfPiece = static_cast<std::int16_t>(at / kTicksPerBar);
        example.piece.playHead = static_cast<std::int16_t>(at / kTicksPerBar + 1);
        // The counterpoint may be read before the cantus, and then there is no first note yet to
        // take the key from.
        if (!example.piece.Cantus().empty())
            example.piece.keyNumber =
                static_cast<std::int16_t>(PitchClass(example.piece.Cantus().front().pitch));
    }
    for (const FuxExample& example : examples)
        EXPECT_EQ(PieceFault(example.piece), std::nullopt) << "figure " << example.figure;
    return examples;
}

}  // namespace discant::testing
