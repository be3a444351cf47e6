// The engraved score's geometry, from Fux's examples of every species and from small pieces that
// show one fault each: clefs, stems, ledger lines, accidentals, rests, ties, beams, spacing,
// systems, and where a click lands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "tests/support/fux_figures.h"
#include "view/engraving.h"

namespace discant {
namespace {

using testing::FuxFigureNumbered;
using testing::FuxFigures;
using testing::FuxPiece;
using testing::NamedNote;
using testing::VoiceOf;

constexpr double kSpace = 10;

Engraving Engraved(const Piece& piece, bool systems = false, double width = 740) {
    EngraveOptions options;
    options.breakSystems = systems;
    options.width = width;
    return Engrave(piece, options);
}

// A piece of one bar or more: the cantus as written, the counterpoint as written, above it.
Piece Written(std::string_view cantus, std::string_view counterpoint, int species = 5) {
    Piece piece;
    piece.species = static_cast<std::int8_t>(species);
    piece.mode = kDorian;
    piece.voices[kCantusVoice] = VoiceOf(cantus);
    piece.voices[kCounterpointVoice] = VoiceOf(counterpoint);
    piece.lengthOfPiece = static_cast<std::int16_t>(piece.voices[kCantusVoice].size());
    piece.playHead = static_cast<std::int16_t>(piece.lengthOfPiece + 1);
    piece.counterpointShown = true;
    return piece;
}

// A note before three C5s, which keep the voice on a treble staff (lowest line E4).
Engraving OnATrebleStaff(const char* note) {
    return Engraved(Written("C5/8", std::string(note) + "/2 C5/2 C5/2 C5/2"));
}

TEST(Engraving, EveryFigureIsAPieceAndEachVoiceGetsTheClefItsRangeAsks) {
    struct Case {
        int figure;
        Clef upper, lower;
    };
    const Case cases[] = {
        {5, Clef::Treble, Clef::Treble},
        {6, Clef::Treble, Clef::TrebleOctaveBelow},
        {33, Clef::Treble, Clef::Treble},
        {35, Clef::Treble, Clef::TrebleOctaveBelow},
        {56, Clef::Treble, Clef::TrebleOctaveBelow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        const Piece piece = FuxPiece(FuxFigureNumbered(c.figure));
        ASSERT_EQ(PieceFault(piece), std::nullopt);
        const Engraving e = Engraved(piece);
        ASSERT_EQ(e.systems.size(), 1u);
        EXPECT_EQ(e.systems[0].staves[0].clef, c.upper);
        EXPECT_EQ(e.systems[0].staves[1].clef, c.lower);
        // The counterpoint on the staff it belongs to.
        EXPECT_EQ(e.StaffOf(kCounterpointVoice), piece.CounterpointBelow() ? 1 : 0);
        EXPECT_EQ(e.notes[kCantusVoice].size(), piece.Cantus().size());
        EXPECT_EQ(e.notes[kCounterpointVoice].size(), piece.Counterpoint().size());
    }
    const VoiceNotes low = VoiceOf("G2/8 C3/8 A2/8 E3/8");
    const VoiceNotes high = VoiceOf("G5/8 C6/8 A5/8 E5/8");
    EXPECT_EQ(ClefFor(low), Clef::Bass);
    EXPECT_EQ(ClefFor(high), Clef::Treble);
}

// Stems go up from a note under the middle line and down from one on it or above, on the head's
// right or left, three and a half spaces long and never short of the middle line.
TEST(Engraving, StemsByTheMiddleLine) {
    struct Case {
        const char* note;
        int step;
        bool up;
    };
    // Quarter notes on a treble staff.
    const Case cases[] = {
        {"E4", 0, true},  {"A4", 3, true},  {"B4", 4, false},
        {"F5", 8, false}, {"A3", -4, true}, {"E6", 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const Engraving e = OnATrebleStaff(c.note);
        ASSERT_EQ(e.systems[0].staves[0].clef, Clef::Treble);
        const EngravedNote& n = e.notes[kCounterpointVoice][0];
        const double bottom = e.systems[0].staves[0].bottom;
        EXPECT_EQ(n.step, c.step);
        EXPECT_DOUBLE_EQ(n.y, bottom + c.step * kSpace / 2);
        ASSERT_TRUE(n.stem.has_value());
        EXPECT_EQ(n.stemUp, c.up);
        const Rect stem = *n.stem;
        const double middle = bottom + 2 * kSpace + 0.5;
        if (c.up) {
            EXPECT_NEAR(stem.x + stem.width, n.x + 13, 1e-9) << "on the head's right";
            EXPECT_GT(stem.y, n.y);
            EXPECT_GE(stem.y + stem.height, std::max(n.y + 0.5 + 35, middle) - 1e-9);
        } else {
            EXPECT_NEAR(stem.x, n.x, 1e-9) << "on the head's left";
            EXPECT_LT(stem.y + stem.height, n.y + 0.5);
            EXPECT_LE(stem.y, std::min(n.y + 0.5 - 35, middle) + 1e-9);
        }
        EXPECT_FALSE(n.flag.has_value());
        EXPECT_EQ(n.head.text, glyph::kBlackHead);
    }
}

// Every note off the staff has its ledger lines, from the staff out to the note, wider than the
// head on both sides; the notes on the staff have none.
TEST(Engraving, LedgerLinesForEveryNoteOffTheStaff) {
    struct Case {
        const char* note;
        std::vector<int> lines;  // staff steps
    };
    const Case cases[] = {
        {"D4", {}}, {"C4", {-2}}, {"B3", {-2}}, {"A3", {-2, -4}}, {"F3", {-2, -4, -6}},
        {"G5", {}}, {"A5", {10}}, {"B5", {10}}, {"C6", {10, 12}}, {"A6", {10, 12, 14, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const Engraving e = OnATrebleStaff(c.note);
        ASSERT_EQ(e.systems[0].staves[0].clef, Clef::Treble);
        const EngravedNote& n = e.notes[kCounterpointVoice][0];
        const double bottom = e.systems[0].staves[0].bottom;
        std::vector<int> lines;
        for (const Rect& ledger : n.ledgers) {
            lines.push_back(int(std::lround((ledger.y - bottom) / (kSpace / 2))));
            EXPECT_LT(ledger.x, n.x);
            EXPECT_GT(ledger.x + ledger.width, n.x + n.headWidth);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// Which notes of a voice show which sign: the key signature's alteration and an accidental hold
// to the end of the bar, a natural takes one back, and a note reached by a tie shows none.
TEST(Engraving, AccidentalsHoldForTheBarAndAreNotRepeatedAfterATie) {
    struct Case {
        const char* what;
        const char* cantus;
        const char* counterpoint;
        std::vector<std::string_view> signs;  // "" for none
    };
    const Case cases[] = {
        {"held in the bar, again in the next",
         "D4/8 D4/8",
         "Bb4/2 A4/2 Bb4/4 Bb4/8",
         {glyph::kFlat, "", "", glyph::kFlat}},
        {"taken back by a natural",
         "D4/8",
         "Bb4/2 B4/2 Bb4/4",
         {glyph::kFlat, glyph::kNatural, glyph::kFlat}},
        {"another octave is another note", "D4/8", "C#5/4 C#4/4", {glyph::kSharp, glyph::kSharp}},
        {"not after a tie over the barline, but on the next note",
         "D4/8 D4/8",
         "-/4 C#5/4~ C#5/4 C#5/4",
         {glyph::kSharp, "", glyph::kSharp}},
        {"double sharp and double flat",
         "D4/8",
         "F##4/4 Bbb4/4",
         {glyph::kDoubleSharp, glyph::kDoubleFlat}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Engraving e = Engraved(Written(c.cantus, c.counterpoint));
        std::vector<std::string_view> signs;
        for (const EngravedNote& n : e.notes[kCounterpointVoice]) {
            signs.push_back(n.accidental ? n.accidental->text : "");
            if (n.accidental) {
                EXPECT_LT(n.accidental->at.x + 0.9 * kSpace, n.x) << "left of its head";
                EXPECT_EQ(n.accidental->at.y, n.y);
            }
        }
        EXPECT_EQ(signs, c.signs);
    }
    // Fux's third species: the flat of bar 8 holds for the second B flat of that bar.
    const Engraving fux = Engraved(FuxPiece(FuxFigureNumbered(55)));
    const auto& notes = fux.notes[kCounterpointVoice];
    EXPECT_TRUE(notes[28].accidental.has_value());   // bar 8, first beat: B flat
    EXPECT_FALSE(notes[31].accidental.has_value());  // bar 8, last beat: B flat held
    EXPECT_FALSE(notes[23].accidental.has_value());  // bar 6: B, no flat in force there
}

TEST(Engraving, TheKeySignatureOfTheModeOnEachStaff) {
    struct Case {
        const char* what;
        const char* cantus;
        int mode;
        std::string_view sign;
        std::vector<int> trebleSteps;
    };
    const Case cases[] = {
        {"D Dorian", "D4/8 E4/8 D4/8", kDorian, "", {}},
        {"G Dorian: one flat", "G4/8 A4/8 G4/8", kDorian, glyph::kFlat, {4}},
        {"E Dorian: two sharps", "E4/8 F#4/8 E4/8", kDorian, glyph::kSharp, {8, 5}},
        {"A major from the first note", "A4/8 B4/8 A4/8", kMajor, glyph::kSharp, {8, 5, 9}},
        {"E flat major: three flats", "Eb4/8 F4/8 Eb4/8", kMajor, glyph::kFlat, {4, 7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Piece piece = Written(c.cantus, "");
        piece.mode = static_cast<std::int16_t>(c.mode);
        piece.voices[kCantusVoice] = VoiceOf(c.cantus);
        // Two staves: the cantus on a treble staff, the empty counterpoint on a bass staff below.
        piece.cantusPlace = CantusPlace::Upper;
        const Engraving e = Engraved(piece);
        for (int staff = 0; staff < 2; ++staff) {
            const EngravedStaff& s = e.systems[0].staves[static_cast<std::size_t>(staff)];
            std::vector<int> steps;
            for (const Glyph& g : s.signature) {
                EXPECT_EQ(g.text, c.sign);
                steps.push_back(int(std::lround((g.at.y - s.bottom) / (kSpace / 2))));
            }
            std::vector<int> expected = c.trebleSteps;
            if (s.clef == Clef::Bass)
                for (int& step : expected) step -= 2;
            EXPECT_EQ(steps, expected) << "staff " << staff;
        }
        // The notes begin after the signature.
        EXPECT_GT(e.notes[kCantusVoice][0].x,
                  e.systems[0].staves[0].signature.empty()
                      ? e.systems[0].staves[0].clefGlyph.at.x + 26
                      : e.systems[0].staves[0].signature.back().at.x + 9);
    }
}

// Species 2, 4 and 5 open with a half rest in the counterpoint, in the first column, on the
// counterpoint's staff; the other rests of a gap follow their beats.
TEST(Engraving, TheOpeningHalfRest) {
    for (const int number : {35, 73, 74, 82, 83}) {
        SCOPED_TRACE(number);
        const Piece piece = FuxPiece(FuxFigureNumbered(number));
        const Engraving e = Engraved(piece);
        ASSERT_EQ(e.rests.size(), 1u);
        const EngravedRest& rest = e.rests[0];
        EXPECT_EQ(rest.voice, kCounterpointVoice);
        EXPECT_EQ(rest.onset, 0);
        EXPECT_EQ(rest.length, 4);
        EXPECT_EQ(rest.glyph.text, glyph::kHalfRest);
        const EngravedStaff& staff =
            e.systems[0].staves[static_cast<std::size_t>(e.StaffOf(kCounterpointVoice))];
        EXPECT_EQ(rest.glyph.at.y, staff.bottom + 2 * kSpace) << "on the middle line";
        EXPECT_EQ(rest.glyph.at.x, e.notes[kCantusVoice][0].x) << "beside the cantus's first note";
    }
    const Engraving gaps = Engraved(Written("D4/8 E4/8", "-/2 A4/2 -/4 -/8"));
    std::vector<std::pair<int, std::string_view>> rests;
    for (const EngravedRest& r : gaps.rests) rests.emplace_back(r.onset, r.glyph.text);
    EXPECT_EQ(rests, (std::vector<std::pair<int, std::string_view>>{{0, glyph::kQuarterRest}}))
        << "a rest after the last note is no rest: the voice has ended";
}

// A tie leaves one head and reaches the next, across the barline, bowed away from the stems.
TEST(Engraving, TiesAcrossBarlines) {
    const Piece piece = FuxPiece(FuxFigureNumbered(73));
    const Engraving e = Engraved(piece);
    const auto& notes = e.notes[kCounterpointVoice];
    int ties = 0;
    for (std::size_t i = 0; i + 1 < notes.size(); ++i) {
        const Note& written = piece.Counterpoint()[i];
        ASSERT_EQ(notes[i].tie.empty(), !written.tie) << i;
        if (!written.tie) continue;
        ++ties;
        const Outline& tie = notes[i].tie.front();
        const double barline = e.TickX(written.End());
        EXPECT_GT(tie.start.x, notes[i].x + notes[i].headWidth);
        EXPECT_LT(tie.segments[0].to.x, notes[i + 1].x);
        EXPECT_LT(tie.start.x, barline);
        EXPECT_GT(tie.segments[0].to.x, e.systems[0].columns.front().x);
        const double bow = tie.segments[0].control1.y - tie.start.y;
        EXPECT_EQ(bow > 0, notes[i].step >= 4) << "away from the stem";
        EXPECT_EQ(notes[i].stemUp, notes[i].step < 4);
    }
    EXPECT_EQ(ties, 8);
}

// Two eighths within a beat share a beam and lose their flags; a lone eighth keeps its flag.
TEST(Engraving, EighthPairsAreBeamed) {
    const Piece piece = FuxPiece(FuxFigureNumbered(82));
    const Engraving e = Engraved(piece);
    ASSERT_EQ(e.beams.size(), 1u);
    const auto& notes = e.notes[kCounterpointVoice];
    std::vector<std::size_t> eighths;
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (piece.Counterpoint()[i].length == 1) eighths.push_back(i);
    ASSERT_EQ(eighths.size(), 2u);
    const EngravedNote& a = notes[eighths[0]];
    const EngravedNote& b = notes[eighths[1]];
    EXPECT_FALSE(a.flag || b.flag);
    EXPECT_EQ(a.stemUp, b.stemUp);
    const Outline& beam = e.beams[0];
    EXPECT_DOUBLE_EQ(beam.start.x, a.stem->x);
    EXPECT_DOUBLE_EQ(beam.segments[0].to.x, b.stem->x + b.stem->width);
    // Each stem reaches the beam's outer edge.
    const double outerA = a.stemUp ? a.stem->y + a.stem->height : a.stem->y;
    const double outerB = b.stemUp ? b.stem->y + b.stem->height : b.stem->y;
    EXPECT_NEAR(outerA, beam.start.y, 0.5);
    EXPECT_NEAR(outerB, beam.segments[0].to.y, 0.5);
    EXPECT_GE(std::abs(outerA - a.y), 30);

    const Engraving lone = Engraved(Written("D4/8", "A4/2 A4/1 -/1 C5/4"));
    EXPECT_TRUE(lone.beams.empty());
    EXPECT_EQ(lone.notes[kCounterpointVoice][1].flag->text, glyph::kFlagUp);
}

// The onsets of both voices make one row of columns: notes that begin together stand together,
// later ones further right, longer values with more room after them, and a barline between bars.
TEST(Engraving, SpacingFromTheOnsetsOfBothVoices) {
    for (const auto& figure : FuxFigures()) {
        SCOPED_TRACE(figure.figure);
        const Piece piece = FuxPiece(figure);
        const Engraving e = Engraved(piece);
        std::map<int, double> xOf;
        for (int v = 0; v < kVoiceCount; ++v) {
            for (std::size_t i = 0; i < e.notes[static_cast<std::size_t>(v)].size(); ++i) {
                const int onset = piece.voices[static_cast<std::size_t>(v)][i].onset;
                const double x = e.notes[static_cast<std::size_t>(v)][i].x;
                const auto [at, fresh] = xOf.emplace(onset, x);
                EXPECT_EQ(at->second, x) << "onset " << onset;
                EXPECT_DOUBLE_EQ(e.TickX(onset), x);
            }
        }
        double last = 0;
        int lastTick = -1;
        for (const auto& [tick, x] : xOf) {
            EXPECT_GT(x, last + 12) << "tick " << tick;
            if (lastTick >= 0 && tick / 8 != lastTick / 8) {
                EXPECT_GT(x - last, 22) << "a barline between";
            }
            last = x;
            lastTick = tick;
        }
    }
    // A whole bar of one note is narrower than one of four quarters, wider than a quarter's room.
    const Engraving e = Engraved(Written("D4/8 E4/8", "A4/8 B4/2 C5/2 D5/2 E5/2"));
    const double whole = e.TickX(8) - e.TickX(0);
    const double quarters = e.TickX(16) - e.TickX(8);
    EXPECT_LT(whole, quarters);
    EXPECT_GT(whole, e.TickX(10) - e.TickX(8));
}

// Sixty quarter notes against fifteen whole notes: in one long system, or broken into systems of
// a page's width, each filled to it, one below the other, a tie crossing a break drawn in two.
TEST(Engraving, ALongPieceBreaksIntoSystems) {
    // Every bar D5 A4 B4 D5, its last note tied into the next bar's first.
    std::string cantus;
    const char* names[] = {"D4", "F4", "E4", "D4", "G4", "F4", "A4", "G4",
                           "F4", "E4", "D4", "F4", "E4", "F4", "D4"};
    for (const char* name : names) cantus += std::string(name) + "/8 ";
    Piece piece = Written(cantus, "");
    VoiceNotes& counterpoint = piece.voices[kCounterpointVoice];
    for (int bar = 0; bar < 15; ++bar) {
        const char* quarters[] = {"D5", "A4", "B4", "D5"};
        for (int q = 0; q < 4; ++q)
            counterpoint.push_back(NamedNote(quarters[q], bar * 8 + q * 2, 2));
        counterpoint.back().tie = bar < 14;
    }
    ASSERT_EQ(counterpoint.size(), 60u);
    ASSERT_EQ(PieceFault(piece), std::nullopt);

    const Engraving one = Engraved(piece);
    ASSERT_EQ(one.systems.size(), 1u);
    EXPECT_GT(one.right, 1000) << "one system as long as the music";

    constexpr double kPage = 495;
    const Engraving page = Engraved(piece, true, kPage);
    ASSERT_GE(page.systems.size(), 3u);
    double above = 1e9;
    int bars = 0;
    for (std::size_t s = 0; s < page.systems.size(); ++s) {
        const EngravedSystem& system = page.systems[s];
        EXPECT_EQ(system.firstBar, bars);
        bars = system.endBar;
        EXPECT_LT(system.top, above) << "below the one before";
        above = system.bottom;
        if (s + 1 < page.systems.size()) {
            EXPECT_NEAR(system.right, 20 + kPage, 1e-6) << "filled to the width";
        } else {
            EXPECT_LE(system.right, 20 + kPage) << "a short last system keeps its spacing";
        }
        for (const auto& column : system.columns) EXPECT_LE(column.x, system.right + 1e-6);
    }
    EXPECT_EQ(bars, 15);
    for (int v = 0; v < kVoiceCount; ++v)
        for (const EngravedNote& n : page.notes[static_cast<std::size_t>(v)])
            EXPECT_LT(n.x + n.headWidth, page.systems[static_cast<std::size_t>(n.system)].right);
    // A tie over a barline where a system ends is drawn in two: to the end of the staff, and
    // from the start of the next system's music.
    int broken = 0;
    const auto& notes = page.notes[kCounterpointVoice];
    for (std::size_t i = 3; i + 1 < notes.size(); i += 4) {
        const bool breaks = notes[i].system != notes[i + 1].system;
        ASSERT_EQ(notes[i].tie.size(), breaks ? 2u : 1u) << i;
        if (!breaks) continue;
        ++broken;
        const EngravedSystem& here = page.systems[static_cast<std::size_t>(notes[i].system)];
        const EngravedSystem& there = page.systems[static_cast<std::size_t>(notes[i + 1].system)];
        EXPECT_GT(notes[i].tie[0].segments[0].to.x, notes[i].x);
        EXPECT_LE(notes[i].tie[0].segments[0].to.x, here.right);
        EXPECT_GE(notes[i].tie[1].start.x, there.left + 20);
        EXPECT_LT(notes[i].tie[1].segments[0].to.x, notes[i + 1].x);
    }
    EXPECT_EQ(broken, int(page.systems.size()) - 1);
}

// The geometry the tutor and the editing layer ask for: a click on any head gives back its voice,
// its onset and its staff place, and the y of its pitch is the head's.
TEST(Engraving, AClickOnAHeadFindsItsVoiceOnsetAndStep) {
    for (const auto& figure : FuxFigures()) {
        SCOPED_TRACE(figure.figure);
        const Piece piece = FuxPiece(figure);
        const Engraving e = Engraved(piece, true, 495);
        for (int v = 0; v < kVoiceCount; ++v) {
            for (std::size_t i = 0; i < e.notes[static_cast<std::size_t>(v)].size(); ++i) {
                const EngravedNote& n = e.notes[static_cast<std::size_t>(v)][i];
                const Note& note = piece.voices[static_cast<std::size_t>(v)][i];
                EXPECT_DOUBLE_EQ(e.NoteX(v, int(i)), n.x);
                EXPECT_DOUBLE_EQ(e.PitchY(n.system, v, note.pitch, note.spelling), n.y);
                const auto spot = e.SpotAt({n.x + 2, n.y + 1});
                ASSERT_TRUE(spot.has_value()) << i;
                EXPECT_EQ(spot->voice, v);
                EXPECT_EQ(spot->onset, note.onset);
                EXPECT_EQ(spot->staffStep, n.step);
                EXPECT_EQ(spot->step, 7 * WrittenOctave(note.pitch, note.spelling) +
                                          (note.spelling.letter - 'C' + 7) % 7);
            }
        }
        EXPECT_FALSE(e.SpotAt({5, e.systems[0].staves[0].bottom}).has_value()) << "on the clef";
    }
}

// What the score shows of a piece being typed: the cantus before the entry point, the
// counterpoint only when it stands on the score, and staves as wide as asked while unfinished.
TEST(Engraving, OnlyTheNotesOnTheScore) {
    Piece piece = FuxPiece(FuxFigureNumbered(33));
    piece.playHead = 4;
    piece.counterpointShown = false;
    piece.lengthOfPiece = 0;
    const Engraving e = Engraved(piece);
    EXPECT_EQ(e.notes[kCantusVoice].size(), 3u);
    EXPECT_TRUE(e.notes[kCounterpointVoice].empty());
    EXPECT_EQ(e.bars, 3);
    EXPECT_FALSE(e.complete);
    EXPECT_DOUBLE_EQ(e.systems[0].right, 20 + 740);
    EXPECT_EQ(e.systems[0].staves[0].barlines.size(), 3u) << "single barlines";
    EXPECT_GT(e.TickX(24), e.TickX(16)) << "the next bar's place";

    const Engraving empty = Engraved(Piece{});
    EXPECT_EQ(empty.bars, 0);
    ASSERT_EQ(empty.systems.size(), 1u);
    EXPECT_TRUE(empty.rests.empty());

    const Engraving done = Engraved(FuxPiece(FuxFigureNumbered(33)));
    EXPECT_TRUE(done.complete);
    EXPECT_EQ(done.systems[0].staves[1].barlines.size(), 12u) << "ten, and the final double";
    EXPECT_DOUBLE_EQ(done.systems[0].right, done.systems[0].columns.back().x);
}

}  // namespace
}  // namespace discant
