#pragma once

// The score engraved as textbooks print it: each voice on a staff of its own with the clef its
// range asks for and the key signature of the mode; whole, half, quarter and eighth notes with
// stems, flags or beams, dots, ties, accidentals that hold for the bar, rests and ledger lines;
// spacing from the onsets of both voices together; the bars laid out in one long system or
// broken into systems of a given width. Pure geometry, in points from the bottom left, y up;
// view/engraved_score.h draws it, and the tutor, the editing layer and playback read where
// things stand from it.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "model/piece.h"
#include "view/toolkit.h"

namespace discant {

enum class Clef : std::uint8_t { Treble, TrebleOctaveBelow, Bass };

// SMuFL characters of the music font.
namespace glyph {
inline constexpr std::string_view kGClef = "\uE050";
inline constexpr std::string_view kGClefOctaveBelow = "\uE052";
inline constexpr std::string_view kFClef = "\uE062";
inline constexpr std::string_view kWholeHead = "\uE0A2";
inline constexpr std::string_view kHalfHead = "\uE0A3";
inline constexpr std::string_view kBlackHead = "\uE0A4";
inline constexpr std::string_view kDot = "\uE1E7";
inline constexpr std::string_view kFlagUp = "\uE240";
inline constexpr std::string_view kFlagDown = "\uE241";
inline constexpr std::string_view kFlat = "\uE260";
inline constexpr std::string_view kNatural = "\uE261";
inline constexpr std::string_view kSharp = "\uE262";
inline constexpr std::string_view kDoubleSharp = "\uE263";
inline constexpr std::string_view kDoubleFlat = "\uE264";
inline constexpr std::string_view kWholeRest = "\uE4E3";
inline constexpr std::string_view kHalfRest = "\uE4E4";
inline constexpr std::string_view kQuarterRest = "\uE4E5";
inline constexpr std::string_view kEighthRest = "\uE4E6";
}  // namespace glyph

struct EngraveOptions {
    Point topLeft{20, 300};  // the top left corner of the first system, rows included
    double width = 740;      // of a system, from topLeft.x
    // Broken into systems of `width`, each filled to it but a short last one; else one system
    // as long as the music needs, its staff lines reaching at least `width`.
    bool breakSystems = false;
    double space = 10;  // between two staff lines: the size of everything
    // Room above each system for the rows: the interval labels and the entry marker.
    bool rows = true;
    double systemGap = 3;  // spaces between one system's lowest ink and the next one's rows
    // Ticks that get a column of their own though no note begins there: where the next note
    // goes and the hint's pale heads stand, so that they are spaced as notes would be; with the
    // room, in staff spaces, that heads set beside the column take to its right.
    struct OpenColumn {
        int tick = 0;
        double rightPad = 0;
    };
    std::vector<OpenColumn> openColumns;
};

// A music font character at its point: the baseline of a head is the centre of its line or
// space.
struct Glyph {
    std::string_view text;
    Point at;
    friend bool operator==(const Glyph&, const Glyph&) = default;
};

struct EngravedStaff {
    int voice = 0;
    Clef clef = Clef::Treble;
    double bottom = 0;  // y of its lowest line; the others are a space apart above it
    Glyph clefGlyph;
    std::vector<Glyph> signature;  // the key signature's sharps or flats
    std::vector<Rect> barlines;    // the final double barline as two
    double Top(double space) const { return bottom + 4 * space; }
};

struct EngravedSystem {
    int firstBar = 0, endBar = 0;  // bars firstBar..endBar - 1, from 0
    double left = 0, right = 0;    // of its staff lines
    double musicLeft = 0;          // where the first bar begins, after clef and signature
    std::array<EngravedStaff, kVoiceCount> staves;  // upper, then lower
    Rect joint;                                     // the line joining the staves at the left
    double top = 0, bottom = 0;                     // its band, rows included
    double harmonicRow = 0, melodicRow = 0;         // baselines of the interval rows
    double markerY = 0;                             // bottom of the entry marker
    struct Column {
        int tick = 0;
        double x = 0;
    };
    std::vector<Column> columns;  // every onset, and the end of each bar (its barline's x)
};

struct EngravedNote {
    int system = 0;
    int staff = 0;  // in the system's staves: 0 upper, 1 lower
    int step = 0;   // on its staff: 0 the lowest line, 8 the highest
    double x = 0;   // the left edge of the head
    double y = 0;   // of its line or space
    Glyph head;
    double headWidth = 0;
    std::optional<Glyph> accidental;
    std::optional<Glyph> dot;
    std::optional<Rect> stem;
    bool stemUp = false;
    std::optional<Glyph> flag;
    std::vector<Rect> ledgers;
    // The tie to the next note, in one piece or, across a system break, in two.
    std::vector<Outline> tie;
};

struct EngravedRest {
    int voice = 0, system = 0, onset = 0, length = 0;
    Glyph glyph;
};

// Where a click on the score lands.
struct ScoreSpot {
    int voice = 0;
    int onset = 0;      // the tick of the nearest column
    int staffStep = 0;  // on the voice's staff: 0 the lowest line
    int step = 0;       // diatonic: 7 x octave + letter from C, so middle C is 28
    friend bool operator==(const ScoreSpot&, const ScoreSpot&) = default;
};

struct Engraving {
    EngraveOptions options;
    std::vector<EngravedSystem> systems;
    std::array<std::vector<EngravedNote>, kVoiceCount> notes;  // of each voice, as in the piece
    std::array<int, kVoiceCount> shownNotes{};  // how many of each voice's first notes are shown
    std::vector<EngravedRest> rests;
    std::vector<Outline> beams;
    int fifths = 0;         // of the key signature
    int bars = 0;           // bars shown
    bool complete = false;  // the final double barline closes it
    double right = 0;       // the rightmost x of any staff
    double bottom = 0;      // the lowest y of the last system's band

    // The staff (0 upper, 1 lower) a voice stands on.
    int StaffOf(int voice) const;
    // The x of a note's head, of an onset (a tick between onsets lies between their columns),
    // and the system an onset falls in.
    double NoteX(int voice, int index) const;
    int SystemOf(int tick) const;
    double TickX(int tick) const;
    // The y of a pitch spelled so on the staff of `voice` in `system`.
    double PitchY(int system, int voice, int pitch, const Spelling& spelling) const;
    std::optional<ScoreSpot> SpotAt(Point at) const;
};

// The clef a voice's notes ask for: the one that keeps them nearest its staff.
Clef ClefFor(const VoiceNotes& notes);
// The place of a written note on a staff of that clef: 0 the lowest line, 8 the highest.
int StaffStep(Clef clef, int pitch, const Spelling& spelling);

// The ledger lines of a head `width` wide at `x`, `step` places above the lowest line of a staff
// at `bottom`.
std::vector<Rect> LedgerLines(int step, double x, double width, double bottom, double space);

// The notes on the score: the cantus typed so far, and the counterpoint when it is shown.
int ShownCount(const Piece& piece, int voice);

Engraving Engrave(const Piece& piece, const EngraveOptions& options);

}  // namespace discant
