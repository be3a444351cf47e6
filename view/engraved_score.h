#pragma once

// Drawing an engraved score (view/engraving.h) through the toolkit's canvas, with what the tutor,
// the editing layer and playback put on it: note colours and a mark above a note, pale hint
// heads, the entry and playback markers, and the interval rows. The score is drawn whole, from
// the piece, on every change.

#include <optional>
#include <string>
#include <vector>

#include "model/piece.h"
#include "view/engraving.h"
#include "view/toolkit.h"

namespace discant {

// Whether a piece stands on the grand staff the program has always drawn, or on a staff a voice:
// as the piece asks (the grand staff for first species above the cantus in one of the program's
// own four modes), or as chosen for any first-species piece.
enum class StaffChoice : std::uint8_t { ByPiece, GrandStaff, Staves };
bool OnGrandStaff(const Piece& piece, StaffChoice choice);
// The choice that shows the piece the other way; a piece of species 2 to 5 has no grand staff.
StaffChoice ToggledStaves(const Piece& piece, StaffChoice choice);

inline constexpr RGBA kHintColor{0.72, 0.72, 0.72, 1};
inline constexpr RGBA kPlaybackColor{0, 0.5, 0, 0.45};

// A note drawn in `color`, with `text` (rule numbers, "?") above it when not empty.
struct NoteMark {
    int voice = kCounterpointVoice;
    int index = 0;  // in its voice
    RGBA color{0, 0, 0, 1};
    std::string text;
};

struct ScoreDecorations {
    std::vector<NoteMark> marks;
    // Pale heads on the counterpoint's staff: the notes that could stand there.
    std::vector<Note> hints;
    std::optional<int> entryTick;     // where the next cantus note goes
    std::optional<int> playbackTick;  // what sounds now
    // By counterpoint note: its interval with the cantus, and its step to the next note. Empty
    // when the row is off; an empty label draws nothing.
    std::vector<std::string> harmonicLabels;
    std::vector<std::string> melodicLabels;
};

void DrawEngraving(Canvas& canvas, const Engraving& engraving, const ScoreDecorations& marks);

// The main window's engraved score: above the message line, the key text and the check's row,
// which stay the window's own, one system as long as the piece needs, the window's drawing
// growing (and scrolling) to hold it. What lay there before is painted over; the engraving is
// given back for the geometry of clicks and markers.
inline constexpr double kEngravedScoreFloor = 100;
Engraving DrawEngravedWindow(Window& window, const Piece& piece, const ScoreDecorations& marks);

}  // namespace discant
