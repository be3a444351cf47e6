// The engraved score drawn through the recording canvas: what the tutor, the editing layer and
// playback put on it, the main window's drawing growing for a long piece, and the View menu's
// switch between the grand staff and a staff a voice.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/state_dump.h"
#include "tests/support/fux_figures.h"
#include "tests/support/started_app.h"
#include "view/check_marks.h"
#include "view/engraved_score.h"
#include "view/score_layout.h"

namespace discant {
namespace {

using testing::FuxFigureNumbered;
using testing::FuxPiece;
using testing::Mark;
using testing::RecordingToolkit;
using testing::RecordingWindow;

class EngravedScoreTest : public ::testing::Test {
  protected:
    EngravedScoreTest() { toolkit.CreateWindowFromNib("MainWindow", window); }
    ~EngravedScoreTest() override { EXPECT_EQ(toolkit.DrawingFaults(), 0); }
    RecordingWindow& Recorded() { return static_cast<RecordingWindow&>(*window); }
    const std::vector<Mark>& Marks() { return Recorded().canvas.marks; }
    std::vector<Mark> Drawn(const Engraving& e, const ScoreDecorations& marks) {
        Recorded().ClearLog();
        {
            Drawing drawing(*window);
            DrawEngraving(*drawing, e, marks);
        }
        return Marks();
    }

    RecordingToolkit toolkit;
    std::shared_ptr<Window> window;
};

bool Has(const std::vector<Mark>& marks, std::string_view text, Point at, RGBA color) {
    return std::ranges::any_of(
        marks, [&](const Mark& m) { return m.text == text && m.at == at && m.color == color; });
}

// Every head, stem, signature, clef and rest the layout holds is drawn, in black, the music font
// at the staff's size; ties and beams are filled outlines.
TEST_F(EngravedScoreTest, EverythingTheLayoutHoldsIsDrawn) {
    const Engraving e = Engrave(FuxPiece(FuxFigureNumbered(82)), {});
    const std::vector<Mark> marks = Drawn(e, {});
    for (int v = 0; v < kVoiceCount; ++v) {
        for (const EngravedNote& n : e.notes[static_cast<std::size_t>(v)]) {
            EXPECT_TRUE(Has(marks, n.head.text, n.head.at, kBlack)) << n.x;
            if (n.stem) {
                EXPECT_NE(std::ranges::find(marks, testing::Fill(*n.stem, kBlack)), marks.end());
            }
            if (n.accidental) {
                EXPECT_TRUE(Has(marks, n.accidental->text, n.accidental->at, kBlack));
            }
            for (const Outline& tie : n.tie)
                EXPECT_NE(std::ranges::find(marks, testing::Filled(tie, kBlack)), marks.end());
        }
    }
    for (const EngravedStaff& staff : e.systems[0].staves)
        EXPECT_TRUE(Has(marks, staff.clefGlyph.text, staff.clefGlyph.at, kBlack));
    EXPECT_TRUE(Has(marks, e.rests[0].glyph.text, e.rests[0].glyph.at, kBlack));
    EXPECT_NE(std::ranges::find(marks, testing::Filled(e.beams[0], kBlack)), marks.end());
    EXPECT_TRUE(std::ranges::all_of(marks, [](const Mark& m) {
        return m.kind != Mark::Kind::Text || (m.font == "Maestro" && m.size == 36);
    }));
}

// A check's red note with its rule numbers above it, a chosen fault's blue note, pale hint heads
// on the counterpoint's staff, the entry and playback markers, and a label per counterpoint note.
TEST_F(EngravedScoreTest, WhatTheTutorAndPlaybackPutOnTheScore) {
    const Piece piece = FuxPiece(FuxFigureNumbered(33));
    const Engraving e = Engrave(piece, {});
    const auto& counterpoint = e.notes[kCounterpointVoice];
    ScoreDecorations d;
    d.marks = {{kCounterpointVoice, 3, kRed, "4 26"},
               {kCounterpointVoice, 5, kChosenFaultColor, ""}};
    Note hint = testing::NamedNote("F#5", 40, 4);
    d.hints = {hint};
    d.entryTick = 88;
    d.playbackTick = 12;
    d.harmonicLabels.assign(counterpoint.size(), "P5 ");
    d.melodicLabels.assign(counterpoint.size(), "M2 ");
    const std::vector<Mark> marks = Drawn(e, d);

    const EngravedNote& red = counterpoint[3];
    EXPECT_TRUE(Has(marks, red.head.text, red.head.at, kRed));
    const auto text = std::ranges::find(marks, std::string("4 26"), &Mark::text);
    ASSERT_NE(text, marks.end());
    EXPECT_EQ(text->color, kRed);
    EXPECT_EQ(text->at.x, red.x);
    EXPECT_GT(text->at.y, std::max(red.stem->y + red.stem->height, red.y + 6)) << "above it";
    EXPECT_TRUE(Has(marks, counterpoint[5].head.text, counterpoint[5].head.at, kChosenFaultColor));
    EXPECT_TRUE(Has(marks, counterpoint[4].head.text, counterpoint[4].head.at, kBlack));

    // The hint: a pale half-note head at its onset's x, its sharp, on the upper staff.
    const EngravedStaff& upper = e.systems[0].staves[0];
    const double hintY = e.PitchY(0, kCounterpointVoice, hint.pitch, hint.spelling);
    EXPECT_EQ(hintY, upper.bottom + 8 * 5.0) << "on the top line";
    EXPECT_TRUE(Has(marks, glyph::kHalfHead, {e.TickX(40), hintY}, kHintColor));
    EXPECT_TRUE(Has(marks, glyph::kSharp, {e.TickX(40) - 12.5, hintY}, kHintColor));

    const auto marker = std::ranges::find(marks, kDarkGreen, &Mark::color);
    ASSERT_NE(marker, marks.end());
    EXPECT_NEAR(marker->rect.x, e.TickX(88) + 4, 1e-9);
    EXPECT_EQ(marker->rect.y, e.systems[0].markerY);
    const auto playing = std::ranges::find(marks, kPlaybackColor, &Mark::color);
    ASSERT_NE(playing, marks.end());
    EXPECT_NEAR(playing->rect.x + playing->rect.width / 2, e.TickX(12) - 0.5, 1);
    EXPECT_GT(e.TickX(12), e.TickX(8)) << "between the onsets";
    EXPECT_LT(e.TickX(12), e.TickX(16));

    const auto labels = std::ranges::count(marks, std::string("P5 "), &Mark::text);
    EXPECT_EQ(labels, long(counterpoint.size()));
    EXPECT_TRUE(Has(marks, "P5 ", {counterpoint[0].x, e.systems[0].harmonicRow}, kBlack));
    EXPECT_TRUE(Has(marks, "M2 ",
                    {(counterpoint[0].x + counterpoint[1].x) / 2, e.systems[0].melodicRow},
                    kBlack));
}

// Pale heads a second apart, or on one line with different signs, stand beside each other as in
// a chord, the upper to the right; the column keeps room for them before the next note.
TEST_F(EngravedScoreTest, HintHeadsASecondApartStandSideBySide) {
    const Piece piece = FuxPiece(FuxFigureNumbered(33));
    ScoreDecorations d;
    for (const char* name : {"G5", "D5", "Bb4", "E5", "B4", "F5"})
        d.hints.push_back(testing::NamedNote(name, 40, 4));
    const Engraving e = Engrave(piece, {});
    const std::vector<Mark> marks = Drawn(e, d);
    const double x = e.TickX(40), head = 13;
    const std::pair<const char*, double> places[] = {
        {"Bb4", x}, {"B4", x + head + 15},  // on the flat's line: further, its natural written
        {"D5", x},  {"E5", x + head},       // a second above D5
        {"F5", x},  {"G5", x + head},       // F5 is a second above E5, which stands aside
    };
    for (const auto& [name, at] : places) {
        const Note hint = testing::NamedNote(name, 40, 4);
        EXPECT_TRUE(Has(marks, glyph::kHalfHead,
                        {at, e.PitchY(0, kCounterpointVoice, hint.pitch, hint.spelling)},
                        kHintColor))
            << name;
    }
    const Note natural = testing::NamedNote("B4", 40, 4);
    EXPECT_TRUE(Has(
        marks, glyph::kNatural,
        {x + head + 15 - 12.5, e.PitchY(0, kCounterpointVoice, natural.pitch, natural.spelling)},
        kHintColor));

    EngraveOptions roomy;
    roomy.openColumns = {{40, 2.8}};
    EXPECT_NEAR(Engrave(piece, roomy).TickX(48) - e.TickX(48), 28, 1e-9)
        << "the next column moves right by the heads' room";
}

// The window keeps its size for a piece that fits it, grows wider for a long one, and back.
TEST_F(EngravedScoreTest, TheWindowsDrawingGrowsForALongPiece) {
    Piece long_ = FuxPiece(FuxFigureNumbered(55));
    const Engraving wide = DrawEngravedWindow(*window, long_, {});
    EXPECT_GT(Recorded().bounds.width, 780);
    EXPECT_EQ(Recorded().bounds.width, wide.right + 20);
    EXPECT_GE(Recorded().bounds.height, 310);
    EXPECT_GE(wide.bottom, kEngravedScoreFloor) << "clear of the message line and the key";
    EXPECT_EQ(Marks().front(), testing::Fill({0, kEngravedScoreFloor - 1, Recorded().bounds.width,
                                              Recorded().bounds.height - kEngravedScoreFloor + 1},
                                             kWhite));

    Piece short_ = FuxPiece(FuxFigureNumbered(5));
    DrawEngravedWindow(*window, short_, {});
    EXPECT_EQ(Recorded().bounds, (Rect{0, 0, 780, 310}));
}

TEST(GrandStaffChoice, TheDefaultByPieceAndTheSwitch) {
    struct Case {
        const char* what;
        int species;
        CantusPlace cantus;
        int mode;
        bool byPiece;
    };
    const Case cases[] = {
        {"first species above", 1, CantusPlace::Lower, kModal, true},
        {"first species below", 1, CantusPlace::Upper, kModal, false},
        {"first species in a named mode", 1, CantusPlace::Lower, kDorian, false},
        {"second species", 2, CantusPlace::Lower, kModal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Piece piece;
        piece.species = static_cast<std::int8_t>(c.species);
        piece.cantusPlace = c.cantus;
        piece.mode = static_cast<std::int16_t>(c.mode);
        EXPECT_EQ(OnGrandStaff(piece, StaffChoice::ByPiece), c.byPiece);
        const StaffChoice toggled = ToggledStaves(piece, StaffChoice::ByPiece);
        EXPECT_EQ(OnGrandStaff(piece, toggled), c.species == 1 && !c.byPiece);
        EXPECT_EQ(OnGrandStaff(piece, ToggledStaves(piece, toggled)), c.byPiece);
    }
}

// View > Grand Staff: the window's piece onto a staff a voice and back, its check mark and the
// state dump following.
TEST(GrandStaffChoice, TheViewMenuSwitchesTheWindowsScore) {
    testing::StartedApp s;
    for (const char* text : {"D", "F", "E", "D"}) s.Type(text);
    EXPECT_TRUE(s.toolkit.MenuChecks().at("Gstf"));
    EXPECT_EQ(StateDump(s.app)["grandStaff"], true);

    s.toolkit.ClearLogs();
    EXPECT_EQ(s.toolkit.ChooseMenuItem("Gstf"), noErr);
    EXPECT_FALSE(s.toolkit.MenuChecks().at("Gstf"));
    EXPECT_EQ(StateDump(s.app)["grandStaff"], false);
    const std::vector<Mark>& marks = s.Main().canvas.marks;
    const auto heads = std::ranges::count(marks, std::string(glyph::kWholeHead), &Mark::text);
    EXPECT_EQ(heads, 4) << "the typed cantus engraved";
    EXPECT_TRUE(std::ranges::any_of(marks, [](const Mark& m) { return m.color == kDarkGreen; }))
        << "the entry marker";

    s.toolkit.ClearLogs();
    s.toolkit.ChooseMenuItem("Gstf");
    EXPECT_TRUE(s.toolkit.MenuChecks().at("Gstf"));
    EXPECT_EQ(std::ranges::count(s.Main().canvas.marks, std::string(WHOLE_NOTE_CHR), &Mark::text),
              4)
        << "back on the grand staff";
    EXPECT_EQ(s.Main().bounds, (Rect{0, 0, 780, 310}));
}

}  // namespace
}  // namespace discant
