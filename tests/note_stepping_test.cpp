#include <gtest/gtest.h>

#include <algorithm>

#include "editing/note_stepping.h"
#include "engine/soprano_count.h"
#include "engine/violations.h"
#include "tests/support/expected_painting.h"
#include "tests/support/piece.h"
#include "tests/support/score_marks.h"
#include "tests/support/started_app.h"
#include "view/score_layout.h"
#include "view/score_view.h"

namespace discant {
namespace {

using testing::Fill;
using testing::Join;
using testing::Mark;
using testing::Painted;
using testing::StaffLines;
using testing::StartedApp;

class NoteSteppingTest : public ::testing::Test, public StartedApp {
  protected:
    ~NoteSteppingTest() override { EXPECT_EQ(toolkit.DrawingFaults(), 0) << "a drawing nested"; }
    std::vector<Mark> Marks() { return Main().canvas.marks; }
    void Arrow(ControlID arrows, std::int16_t part) {
        toolkit.Latest("DrawerWindow").ControlAt(arrows).Track(part);
    }
    std::vector<int> Pitches(std::int16_t voice, int count) const {
        std::vector<int> pitches;
        for (int p = 1; p <= count; ++p)
            pitches.push_back(
                GridOf(app.piece)[static_cast<std::size_t>(p)][static_cast<std::size_t>(voice)]
                    .pitch);
        return pitches;
    }
};

// The menu commands and the first pair of arrows move the last note alike, spelling it anew, and
// refuse to leave the ledger table's range 33..92.
TEST_F(NoteSteppingTest, StepsStayWithinTheRangeOfTheLedgerTable) {
    struct Case {
        int pitch;
        int direction;
        int stepped;
        int beeps;
    };
    const Case cases[] = {
        {34, -1, 33, 0},   {33, -1, 33, 1},   {91, +1, 92, 0}, {92, +1, 92, 1},
        {103, +1, 103, 1}, {103, -1, 102, 0}, {60, +1, 61, 0},
    };
    for (const Case& c : cases) {
        for (bool byMenu : {true, false}) {
            SCOPED_TRACE(std::to_string(c.pitch) + (c.direction > 0 ? " up" : " down") +
                         (byMenu ? " by menu" : " by arrow"));
            StartedApp fresh;
            PutWholeNote(fresh.app.piece, kCantusVoice, 1, c.pitch);
            fresh.app.piece.playHead = 2;
            if (byMenu) {
                EXPECT_EQ(fresh.toolkit.ChooseMenuItem(c.direction > 0 ? "+stp" : "-stp"), noErr);
            } else {
                fresh.toolkit.Latest("DrawerWindow")
                    .ControlAt(StepCtrlID)
                    .Track(c.direction > 0 ? kControlUpButtonPart : kControlDownButtonPart);
            }
            EXPECT_EQ(fresh.Cantus(1).pitch, c.stepped);
            EXPECT_EQ(fresh.toolkit.beeps.size(), static_cast<std::size_t>(c.beeps));
            if (c.beeps > 0) {
                EXPECT_TRUE(fresh.Main().canvas.marks.empty());
            }
            EXPECT_EQ(fresh.app.piece.playHead, 2);
        }
    }
}

// Unlike an octave move, a step spells the note again: a typed flat becomes a natural or a
// sharp, with the octave and ledger lines of its new pitch.
TEST_F(NoteSteppingTest, AStepSpellsTheNoteAnew) {
    struct Case {
        const char* command;
        int pitch;
        char name;
        int accidental;
        int octave;
    };
    const Case cases[] = {{"+stp", 47, 'B', kNoAccidental, 5}, {"-stp", 45, 'A', kNoAccidental, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        StartedApp fresh;
        fresh.Type("Bb");
        fresh.toolkit.ChooseMenuItem(*FourCC::Padded(c.command));
        const NoteRecord& r = fresh.Cantus(1);
        EXPECT_EQ(r.pitch, c.pitch);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.accidental, c.accidental);
        EXPECT_EQ(r.octave, c.octave);
        EXPECT_EQ(r.filled, 1);
        EXPECT_EQ(r.voice, kCantus);
    }
    Type("B");  // 47, middle of the bass staff's top space
    Type("B1");
    toolkit.ClearLogs();
    toolkit.ChooseMenuItem("+stp");  // 59 becomes middle C, with its ledger line
    EXPECT_EQ(Cantus(2).ledgerLines, 1);
    EXPECT_EQ(Marks(), Join({{Fill({105, 145, 40, 40}, kWhite)},
                             StaffLines(),
                             {testing::Text("w", "Maestro", 36, {120, 170}, kBlack),
                              Fill({119, 170, 18, 1}, kBlack)},
                             StaffLines()}));
}

TEST_F(NoteSteppingTest, NothingEnteredOrAnotherPartDoesNothing) {
    EXPECT_EQ(toolkit.ChooseMenuItem("+stp"), noErr);
    EXPECT_EQ(toolkit.ChooseMenuItem("-stp"), noErr);
    Arrow(StepCtrlID, kControlUpButtonPart);
    Type("C");
    toolkit.ClearLogs();
    for (ControlID arrows : {StepCtrlID, StepACtrlID, StepOCtrlID}) {
        for (std::int16_t part : {kControlPageUpPart, kControlPageDownPart, kControlIndicatorPart})
            Arrow(arrows, part);
    }
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(Cantus(1).pitch, 48);
}

// A recalled piece may end in an empty cantus record: there is no note to step there.
TEST_F(NoteSteppingTest, AnEmptyLastRecordIsRefused) {
    testing::SetPiece(app.piece, {60, 0}, {67, 0});
    toolkit.ChooseMenuItem("+stp");
    toolkit.ChooseMenuItem("-stp");
    EXPECT_EQ(toolkit.beeps.size(), 2u);
    EXPECT_EQ(Cantus(2), NoteRecord{});
    EXPECT_TRUE(Marks().empty());
}

// The piece moves only while every note stays within 34..79; the octave arrows also need a note
// at position 1.
TEST_F(NoteSteppingTest, TranspositionKeepsThePieceWithin34To79) {
    struct Case {
        std::vector<int> cantus;
        std::vector<int> soprano;
        ControlID arrows;
        std::int16_t part;
        std::vector<int> movedCantus;  // empty when refused
    };
    const auto up = kControlUpButtonPart;
    const auto down = kControlDownButtonPart;
    const Case cases[] = {
        {{60, 62}, {72, 78}, StepACtrlID, up, {61, 63}},
        {{60, 62}, {72, 79}, StepACtrlID, up, {}},
        {{36, 35}, {43, 47}, StepACtrlID, down, {35, 34}},
        {{36, 34}, {43, 47}, StepACtrlID, down, {}},
        {{55, 60}, {67, 0}, StepOCtrlID, up, {67, 72}},
        {{55, 60}, {68, 0}, StepOCtrlID, up, {}},
        {{46, 50}, {53, 57}, StepOCtrlID, down, {34, 38}},
        {{45, 50}, {53, 57}, StepOCtrlID, down, {}},
        {{0, 50}, {0, 57}, StepOCtrlID, down, {}},  // position 1 empty in both voices
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.cantus) + ::testing::PrintToString(c.soprano) +
                     (c.part == up ? " up" : " down"));
        StartedApp fresh;
        testing::SetPiece(fresh.app.piece, c.cantus, c.soprano);
        const Piece before = fresh.app.piece;
        fresh.toolkit.Latest("DrawerWindow").ControlAt(c.arrows).Track(c.part);
        if (c.movedCantus.empty()) {
            EXPECT_EQ(fresh.toolkit.beeps, std::vector<int>{30});
            EXPECT_EQ(GridOf(fresh.app.piece), GridOf(before));
            EXPECT_TRUE(fresh.Main().canvas.marks.empty());
            continue;
        }
        EXPECT_TRUE(fresh.toolkit.beeps.empty());
        const int interval = c.movedCantus[0] - c.cantus[0];
        for (int p = 1; p <= 2; ++p) {
            EXPECT_EQ(fresh.Cantus(p).pitch, c.movedCantus[static_cast<std::size_t>(p - 1)]);
            const int soprano = c.soprano[static_cast<std::size_t>(p - 1)];
            EXPECT_EQ(fresh.Soprano(p).pitch, soprano == 0 ? 0 : soprano + interval) << p;
        }
        EXPECT_EQ(fresh.app.piece.playHead, 3);
    }
}

// The notes of the piece are erased position by position, then the soprano is drawn, then the
// cantus, each spelled with sharps.
TEST_F(NoteSteppingTest, TranspositionErasesThenDrawsSopranoThenCantus) {
    Type("Bb");
    Type("D");
    app.piece.lengthOfPiece = 2;
    PutWholeNote(app.piece, kCounterpointVoice, 1, 57);
    app.display.showPartial = true;  // the soprano stands on the score as a partial one
    const Piece before = app.piece;
    toolkit.ClearLogs();
    Arrow(StepACtrlID, kControlUpButtonPart);
    EXPECT_EQ(Cantus(1).name, 'B');
    EXPECT_EQ(Cantus(1).accidental, kNoAccidental);
    EXPECT_EQ(Soprano(1).name, 'A');
    EXPECT_EQ(Soprano(1).accidental, kSharp);
    EXPECT_EQ(Soprano(2).pitch, 0) << "an empty record stays empty";
    EXPECT_EQ(Marks(), Painted([&](ScoreView& score) {
                  score.EraseAllNotes(before, 2);
                  score.PlotNote(1, GridOf(app.piece)[1][kSoprano], true);
                  score.PlotNote(1, GridOf(app.piece)[1][kCantus], true);
                  score.PlotNote(2, GridOf(app.piece)[2][kCantus], true);
              }));
}

// The moved piece is spelled in its new key: each letter moves with the tonic's, so G major a
// semitone down is F sharp major with its E sharp, and a semitone up A flat major.
TEST_F(NoteSteppingTest, TranspositionSpellsThePieceInItsNewKey) {
    struct Case {
        std::int16_t part;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {kControlDownButtonPart, {"F#4", "A#4", "B4", "G#4", "E#4", "F#4"}},
        {kControlUpButtonPart, {"Ab4", "C5", "Db5", "Bb4", "G4", "Ab4"}},
    };
    for (const Case& c : cases) {
        StartedApp fresh;
        fresh.Main().ControlAt(ModeCtrlID).Choose(kMajor + 1);
        testing::SetPiece(fresh.app.piece, {67, 71, 72, 69, 66, 67});
        fresh.toolkit.Latest("DrawerWindow").ControlAt(StepACtrlID).Track(c.part);
        std::vector<std::string> names;
        for (const Note& note : fresh.app.piece.Cantus())
            names.push_back(LetterName(note.spelling) +
                            std::to_string(WrittenOctave(note.pitch, note.spelling)));
        EXPECT_EQ(names, c.names);
    }
}

// Under Textbook a Modal piece keeps the church mode its notes made, by name: Fux's Dorian cantus
// a tone up is E Dorian, with as many sopranos as in D, not E Aeolian, which its notes alone make.
TEST_F(NoteSteppingTest, TranspositionKeepsTheModeOfAModalPiece) {
    app.rules.rulebook = Rulebook::Textbook;
    app.rules.kRulesCheckBox = DefaultSwitches(Rulebook::Textbook);
    // Fux's first-species solution over it (Gradus, figure 5).
    testing::SetPiece(app.piece, {62, 65, 64, 62, 67, 65, 69, 67, 65, 64, 62},
                      {69, 69, 67, 69, 71, 72, 72, 71, 74, 73, 74});
    app.piece.counterpointShown = true;
    const LineCount before =
        CountSopranos(ProblemOf(app.piece, app.rules.kRulesCheckBox, Rulebook::Textbook));
    for (int step = 0; step < 2; ++step) Arrow(StepACtrlID, kControlUpButtonPart);
    EXPECT_EQ(app.piece.mode, kDorian);
    EXPECT_EQ(Main().ControlAt(ModeCtrlID).Value(), kDorian + 1);
    EXPECT_EQ(app.piece.Cantus()[2].spelling, (Spelling{'F', 1}));
    const SearchProblem moved = ProblemOf(app.piece, app.rules.kRulesCheckBox, Rulebook::Textbook);
    EXPECT_EQ(ModeName(moved), "E Dorian");
    EXPECT_EQ(KeyText(app.piece), "E Dorian, 2 sharps");
    EXPECT_EQ(CountSopranos(moved), before);
    std::vector<std::int16_t> soprano;
    for (const Note& note : app.piece.Counterpoint()) soprano.push_back(note.pitch);
    SearchProblem written = moved;
    TakeWrittenSpellings(written, app.piece.Counterpoint());
    EXPECT_TRUE(CheckSoprano(written, soprano).empty()) << "his solution holds in E";
}

// Transposition runs over positions 1..lengthOfPiece: notes typed beyond it are neither moved
// nor tested, and a cantus without a soprano moves alone.
TEST_F(NoteSteppingTest, TranspositionTakesOnlyThePiece) {
    testing::SetPiece(app.piece, {50, 52});
    Type("G2");  // 79 at position 3, beyond the piece
    Arrow(StepOCtrlID, kControlUpButtonPart);
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_EQ(Pitches(kCantus, 3), (std::vector<int>{62, 64, 79}));
    EXPECT_EQ(Pitches(kSoprano, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(app.piece.playHead, 4);
}

// Before anything is solved or loaded the piece is empty: the semitone arrows do nothing at all,
// the octave arrows refuse while position 1 is empty and otherwise do nothing.
TEST_F(NoteSteppingTest, WithNoPieceTranspositionMovesNothing) {
    Arrow(StepACtrlID, kControlUpButtonPart);
    Arrow(StepACtrlID, kControlDownButtonPart);
    EXPECT_TRUE(toolkit.beeps.empty());
    Arrow(StepOCtrlID, kControlUpButtonPart);
    EXPECT_EQ(toolkit.beeps.size(), 1u);
    Type("C");
    toolkit.ClearLogs();
    Arrow(StepOCtrlID, kControlUpButtonPart);
    Arrow(StepOCtrlID, kControlDownButtonPart);
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(Cantus(1).pitch, 48);
}

}  // namespace
}  // namespace discant
