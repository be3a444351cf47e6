#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model/piece_edit.h"
#include "model/spelling.h"
#include "tests/support/recording_toolkit.h"
#include "tests/support/score_marks.h"
#include "view/score_view.h"

namespace discant {
namespace {

using testing::Clefs;
using testing::Fill;
using testing::Join;
using testing::Mark;
using testing::StaffLines;
using testing::Text;

class ScoreViewTest : public ::testing::Test {
  protected:
    ScoreViewTest() { toolkit.CreateWindowFromNib("MainWindow", window); }
    ~ScoreViewTest() override { EXPECT_EQ(toolkit.DrawingFaults(), 0) << "a drawing nested"; }

    ScoreView Score() { return ScoreView(toolkit, *window); }
    const std::vector<Mark>& Marks() { return Recorded().canvas.marks; }
    testing::RecordingWindow& Recorded() { return static_cast<testing::RecordingWindow&>(*window); }

    testing::RecordingToolkit toolkit;
    std::shared_ptr<Window> window;
};

NoteRecord Spelled(int pitch) {
    NoteRecord record;
    SpellRecord(record, pitch);
    return record;
}

Mark Note(double x, double y, RGBA color = kBlack) {
    return Text("w", "Maestro", 36, {x, y}, color);
}
Mark Ledger(double x, double y, RGBA color = kBlack) {
    return Fill({x - 1, y, 18, 1}, color);
}

TEST_F(ScoreViewTest, GrandStaffAndClefs) {
    Score().DrawGrandStaff();
    Score().DrawClefs();
    EXPECT_EQ(Marks(), Join({StaffLines(), Clefs()}));
}

// Each note drawn at position 1 (x 80): its head, accidental and ledger lines, then the staff
// painted again.
TEST_F(ScoreViewTest, PlotNotePlacesHeadAccidentalAndLedgerLines) {
    struct Case {
        const char* what;
        NoteRecord record;
        std::vector<Mark> note;
    };
    NoteRecord typedBFlat = Spelled(47);
    typedBFlat.pitch = 46;
    typedBFlat.accidental = kFlat;
    const Case cases[] = {
        {"middle C", Spelled(60), {Note(80, 170), Ledger(80, 170)}},
        {"C sharp above it",
         Spelled(61),
         {Note(80, 170), Text("#", "Maestro", 36, {70, 170}, kBlack), Ledger(80, 170)}},
        {"typed B flat", typedBFlat, {Note(80, 130), Text("b", "Maestro", 36, {70, 130}, kBlack)}},
        {"E6", Spelled(88), {Note(80, 250), Ledger(80, 250), Ledger(80, 240), Ledger(80, 230)}},
        {"B5 in a space", Spelled(83), {Note(80, 235), Ledger(80, 230)}},
        {"D6 in a space", Spelled(86), {Note(80, 245), Ledger(80, 240), Ledger(80, 230)}},
        {"A1", Spelled(33), {Note(80, 90), Ledger(80, 90), Ledger(80, 100), Ledger(80, 110)}},
        {"D2 in a space", Spelled(38), {Note(80, 105), Ledger(80, 110), Ledger(80, 120)}},
        {"G2 on the lowest line", Spelled(43), {Note(80, 120)}},
        {"F5 on the highest line", Spelled(77), {Note(80, 220)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded().ClearLog();
        Score().PlotNote(1, c.record, true);
        EXPECT_EQ(Marks(), Join({c.note, StaffLines()}));
    }
}

TEST_F(ScoreViewTest, PlotNoteDrawsInItsOwnContextWithSmoothMusicFont) {
    Score().PlotNote(15, Spelled(60), true);
    const std::vector<std::string> head = {"begin",           "smooth on",     "antialias on",
                                           "font Maestro 36", "color 0 0 0 1", "text w 640 170"};
    const auto& calls = Recorded().canvas.calls;
    ASSERT_GE(calls.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6), head);
    EXPECT_EQ(calls.back(), "end");
    EXPECT_EQ(calls[calls.size() - 2], "flush");
}

// Erasing paints a white square over the head and the ledger lines white, then the staff black.
TEST_F(ScoreViewTest, ErasingPaintsWhiteAndRepairsTheStaff) {
    Score().PlotNote(2, Spelled(61), false);
    EXPECT_EQ(Marks(),
              Join({{Fill({105, 150, 40, 40}, kWhite), Text("#", "Maestro", 36, {110, 170}, kWhite),
                     Ledger(120, 170, kWhite)},
                    StaffLines()}));
}

// Where each accidental ends up, in black, once the cantus and then the soprano beside it are
// drawn at position 1 (head at x 80): a lower accidental that would touch the upper one steps
// one accidental width to the left; apart by a seventh or more, or alone, it stays at x 70.
TEST_F(ScoreViewTest, AccidentalsThatWouldTouchAreStaggered) {
    struct Case {
        const char* what;
        int cantus, cantusSign, soprano, sopranoSign;
        double cantusX, sopranoX;
    };
    const Case cases[] = {
        {"sharps a third apart", 66, 1, 70, 1, 60, 70},
        {"flat under a sharp a fifth apart", 58, -1, 66, 1, 60, 70},
        {"sharps a sixth apart", 61, 1, 70, 1, 60, 70},
        {"flats a seventh apart", 63, -1, 73, -1, 70, 70},
        {"sharps an octave apart", 54, 1, 66, 1, 70, 70},
        {"one accidental", 61, 1, 64, 0, 70, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded().ClearLog();
        NoteRecord cantus;
        SpellRecordAs(cantus, c.cantus, c.cantusSign);
        NoteRecord soprano;
        SpellRecordAs(soprano, c.soprano, c.sopranoSign);
        soprano.voice = kSoprano;
        Score().PlotNote(1, cantus, true);
        Score().PlotNote(1, soprano, true, kBlack, cantus);
        // The last black sign drawn at each height; the cantus is the lower.
        std::map<double, double> signX;
        for (const Mark& m : Marks())
            if ((m.text == "#" || m.text == "b") && m.color == kBlack) signX[m.at.y] = m.at.x;
        ASSERT_FALSE(signX.empty());
        EXPECT_EQ(signX.begin()->second, c.cantusX);
        EXPECT_EQ(signX.rbegin()->second, c.sopranoX);
    }
}

// The white square that takes the cantus away reaches the soprano a third above: the soprano is
// drawn whole again after it, and the staff last.
TEST_F(ScoreViewTest, ErasingOneVoiceDrawsTheOtherAgain) {
    const NoteRecord cantus = Spelled(60);
    NoteRecord soprano = Spelled(64);
    soprano.voice = kSoprano;
    Score().PlotNote(1, cantus, false, kBlack, soprano);
    EXPECT_EQ(Marks(), Join({{Fill({65, 150, 40, 40}, kWhite), Ledger(80, 170, kWhite)},
                             StaffLines(),
                             {Note(80, 180)},
                             StaffLines()}));
}

// Heads a second apart or on one line would merge: the soprano's stands half a head to the right
// of the cantus's, its signs still left of both; a third apart both stay in the column. Whichever
// is drawn first, both heads end up apart, and a soprano marked in colour leaves the cantus whole.
TEST_F(ScoreViewTest, AUnisonOrASecondShowsBothHeads) {
    struct Case {
        const char* what;
        int cantus, soprano;
        double cantusY, sopranoY, sopranoX;
    };
    const Case cases[] = {
        {"unison", 62, 62, 175, 175, 84.5},
        {"second above", 62, 64, 175, 180, 84.5},
        {"second below, the voices crossed", 64, 62, 180, 175, 84.5},
        {"third", 62, 65, 175, 185, 80},
        {"unison on the ledger line of middle C", 60, 60, 170, 170, 84.5},
    };
    // The heads left standing: each drawn over what stood at its point, a white square taking
    // away what it covers; left to right, then upward.
    const auto standing = [&] {
        std::vector<Mark> heads;
        for (const Mark& m : Marks()) {
            const auto at = [&](const Mark& head) { return head.at == m.at; };
            const auto under = [&](const Mark& head) {
                return head.at.x >= m.rect.x && head.at.x < m.rect.x + m.rect.width &&
                       head.at.y >= m.rect.y && head.at.y < m.rect.y + m.rect.height;
            };
            if (m.kind == Mark::Kind::Fill && m.color == kWhite) std::erase_if(heads, under);
            if (m.text != "w") continue;
            std::erase_if(heads, at);
            heads.push_back(m);
        }
        std::ranges::sort(heads, [](const Mark& a, const Mark& b) {
            return std::pair(a.at.x, a.at.y) < std::pair(b.at.x, b.at.y);
        });
        return heads;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NoteRecord cantus = Spelled(c.cantus);
        NoteRecord soprano = Spelled(c.soprano);
        soprano.voice = kSoprano;
        for (const bool cantusFirst : {true, false}) {
            SCOPED_TRACE(cantusFirst ? "cantus first" : "soprano first");
            Recorded().ClearLog();
            if (cantusFirst) Score().PlotNote(1, cantus, true, kBlack, soprano);
            Score().PlotNote(1, soprano, true, kBlack, cantus);
            if (!cantusFirst) Score().PlotNote(1, cantus, true, kBlack, soprano);
            const std::vector<Mark> heads = standing();
            ASSERT_EQ(heads.size(), 2u);
            EXPECT_EQ(heads[c.sopranoX == 80 && c.sopranoY < c.cantusY ? 1 : 0],
                      Note(80, c.cantusY))
                << "the cantus in its column";
            EXPECT_NE(std::ranges::find(heads, Note(c.sopranoX, c.sopranoY)), heads.end())
                << "the soprano beside it";
        }
        if (c.sopranoX == 80) continue;
        // The soprano's ledger line follows its head.
        if (c.cantus == 60) {
            EXPECT_NE(std::find(Marks().begin(), Marks().end(), Ledger(84.5, 170)), Marks().end());
        }
        // Marked red, as the check and the chosen fault do it: the white square, the cantus
        // whole again, then the red soprano beside it.
        Recorded().ClearLog();
        Score().PlotNote(1, soprano, false, kBlack, cantus);
        Score().PlotNote(1, soprano, true, kRed, cantus);
        EXPECT_EQ(standing(),
                  (std::vector<Mark>{Note(80, c.cantusY), Note(c.sopranoX, c.sopranoY, kRed)}));
    }
}

// Taking the cantus away from beside a soprano standing aside: the soprano goes back to its
// column, and nothing of it stays where it stood.
TEST_F(ScoreViewTest, ASopranoAloneAgainStandsInItsColumn) {
    const NoteRecord cantus = Spelled(62);
    NoteRecord soprano = Spelled(62);
    soprano.voice = kSoprano;
    Score().PlotNote(1, soprano, true, kBlack, cantus);
    Recorded().ClearLog();
    Score().PlotNote(1, cantus, false, kBlack, soprano);
    const std::vector<Mark>& marks = Marks();
    ASSERT_FALSE(marks.empty());
    const Mark square = marks.front();
    EXPECT_EQ(square.color, kWhite);
    EXPECT_LE(square.rect.x, 84.5);
    EXPECT_GE(square.rect.x + square.rect.width, 84.5 + 15) << "the soprano's old head covered";
    std::vector<Point> heads;
    for (const Mark& m : marks)
        if (m.text == "w" && m.color == kBlack) heads.push_back(m.at);
    EXPECT_EQ(heads, (std::vector<Point>{{80, 175}}));
}

TEST_F(ScoreViewTest, ARecordWithoutALetterBeepsAndDrawsOnlyTheStaff) {
    Score().PlotNote(1, NoteRecord{}, true);
    EXPECT_EQ(toolkit.beeps, std::vector<int>{30});
    EXPECT_EQ(Marks(), StaffLines());
}

TEST_F(ScoreViewTest, EraseAllNotesTakesCantusThenSopranoAndSkipsEmptyRecords) {
    Piece c;
    PutWholeNote(c, kCantusVoice, 1, 60);
    PutWholeNote(c, kCantusVoice, 2, 43);
    PutWholeNote(c, kCounterpointVoice, 2, 77);
    Score().EraseAllNotes(c, 0);
    EXPECT_TRUE(Marks().empty());

    Score().EraseAllNotes(c, 2);
    const std::vector<Mark> whiteSquares = {Fill({65, 150, 40, 40}, kWhite),
                                            Fill({105, 100, 40, 40}, kWhite),
                                            Fill({105, 200, 40, 40}, kWhite)};
    std::vector<Mark> squares;
    for (const Mark& m : Marks()) {
        if (m.rect.width == 40) squares.push_back(m);
    }
    EXPECT_EQ(squares, whiteSquares);
}

TEST_F(ScoreViewTest, EntryMarkerIsPaintedBeforeTheOldOneIsRemoved) {
    Score().PlotNextEntryMarker(1, 0);
    EXPECT_EQ(Marks(), std::vector<Mark>{Fill({84, 250, 2, 10}, kDarkGreen)});
    Recorded().ClearLog();
    Score().PlotNextEntryMarker(3, 2);
    EXPECT_EQ(Marks(), (std::vector<Mark>{Fill({164, 250, 2, 10}, kDarkGreen),
                                          Fill({124, 250, 2, 10}, kWhite)}));
    EXPECT_EQ(Recorded().canvas.calls.end()[-2], "flush");
}

TEST_F(ScoreViewTest, MessageReplacesTheMessageLine) {
    Score().Message("No Solution Found");
    Score().ClearMessage();
    const Mark clear = Fill({0, 65, 740, 20}, kWhite);
    EXPECT_EQ(Marks(),
              (std::vector<Mark>{
                  clear, Text("No Solution Found", "Times-Roman", 16, {250, 70}, kRed), clear}));
}

TEST_F(ScoreViewTest, DrawKeyTakesTheModeFromThePopUp) {
    Piece c;
    PutWholeNote(c, kCantusVoice, 1, 50);
    c.mode = kMajor;
    auto& popUp = static_cast<testing::RecordingControl&>(*window->FindControl(ModeCtrlID));
    ASSERT_EQ(popUp.Value(), 3);  // the definition starts on its third item
    Score().DrawKey(c);
    EXPECT_EQ(c.mode, kModal);
    EXPECT_EQ(Marks(), (std::vector<Mark>{Text("D", "Times-Roman", 12, {20, 100}, kBlack),
                                          Text("Modal", "Times-Roman", 12, {35, 100}, kBlack)}));

    popUp.SetValue(4);
    Score().DrawKey(c);
    EXPECT_EQ(c.mode, kPenta);
    EXPECT_EQ(Marks().back(), Text("Penta", "Times-Roman", 12, {35, 100}, kBlack));
}

TEST_F(ScoreViewTest, ClearScoreLeavesAnEmptyGrandStaffAndEmptyRows) {
    Score().ClearScore();
    EXPECT_EQ(Marks(),
              Join({{Fill({0, 60, 780, 200}, kWhite)},
                    StaffLines(),
                    Clefs(),
                    {Fill({60, 279, 675, 17}, kWhite), Fill({60, 262, 675, 17}, kWhite)}}));
}

// Harmonic labels stand over their position, melodic ones halfway between two positions; a
// position without a soprano note has neither.
TEST_F(ScoreViewTest, AnalyzeLabelsTheIntervalRows) {
    Piece c;
    c.lengthOfPiece = 4;
    const int cantus[] = {60, 62, 64, 65};
    const int soprano[] = {79, 74, 60, 0};
    for (int i = 0; i < 4; ++i) {
        PutWholeNote(c, kCantusVoice, i + 1, cantus[i]);
        if (soprano[i] != 0) PutWholeNote(c, kCounterpointVoice, i + 1, soprano[i]);
    }
    const auto label = [](const char* text, double x, double y) {
        return Text(text, "Times-Roman", 12, {x, y}, kBlack);
    };
    Score().Analyze(c, kHarmonicRow, true);
    EXPECT_EQ(Marks(), (std::vector<Mark>{label("P5 ", 80, 280), label("uni", 120, 280),
                                          label("M3 ", 160, 280)}));
    Recorded().ClearLog();
    Score().Analyze(c, kMelodicRow, true);
    EXPECT_EQ(Marks(), (std::vector<Mark>{label("P4 ", 100, 265), label("M2 ", 140, 265)}));
    Recorded().ClearLog();
    Score().Analyze(c, kMelodicRow, false);
    Score().Analyze(c, 2, true);
    EXPECT_EQ(Marks(), std::vector<Mark>{Fill({60, 262, 675, 17}, kWhite)});
}

}  // namespace
}  // namespace discant
