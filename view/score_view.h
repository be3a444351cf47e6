#pragma once

// The score on the main window: grand staff, clefs, key text, whole notes with their accidentals
// and ledger lines, the entry marker, the message line and the interval rows. Nothing is kept to
// be drawn again: every routine paints straight into the window, and taking a shape away means
// painting it again in white and then the staff lines. Every routine begins and ends its own
// drawing and calls another drawing routine only outside it.

#include <cstdint>
#include <string>
#include <string_view>

#include <optional>
#include "engine/rule_switches.h"

#include "model/note_record.h"
#include "model/piece.h"
#include "view/toolkit.h"

namespace discant {

inline constexpr std::int16_t kHarmonicRow = 0;
inline constexpr std::int16_t kMelodicRow = 1;

// The other voice's note shown at `position` beside `voice`'s, or none: the cantus shows
// before the entry point, the soprano wherever it has a note.
std::optional<NoteRecord> ShownPartner(const Piece& piece, int position, int voice);

// The key text of a piece: the first cantus letter and the mode's name for the program's own
// four modes ("D Modal"); a church mode by name on its final, with the sharps or flats of its
// signature ("G Dorian, 1 flat").
std::string KeyText(const Piece& piece);

class ScoreView {
  public:
    // `toolkit` sounds the beep for a record that cannot be drawn. `messageLine`, when given,
    // follows the text that the message line shows ("" when it is empty).
    // The interval rows are named as `rulebook` names them. Over an engraved score (a staff a
    // voice, drawn whole by view/engraved_score.h) the grand staff's own drawing of staves,
    // notes, markers and rows does nothing, and a reset clears only the message line and the
    // key text below it.
    ScoreView(Toolkit& toolkit, Window& mainWindow, std::string* messageLine = nullptr,
              Rulebook rulebook = Rulebook::Classic, bool engraved = false)
        : toolkit_(toolkit),
          window_(mainWindow),
          messageLine_(messageLine),
          rulebook_(rulebook),
          engraved_(engraved) {}

    void DrawGrandStaff();
    void DrawClefs();
    // Takes the piece's mode from the mode pop-up and writes the first cantus letter and the
    // mode's name; nothing is cleared first.
    void DrawKey(Piece& piece);
    // Draws the note in `color`, or erases it with a white square when `draw` is clear.
    // `partner` is the other voice's note shown at the same position, if any: a lower
    // accidental that would touch the partner's steps aside to the left, and after an erase
    // the partner is drawn again, since the white square may have cut into it.
    void PlotNote(std::int16_t position, NoteRecord note, bool draw, RGBA color = {0, 0, 0, 1},
                  const std::optional<NoteRecord>& partner = std::nullopt);
    void EraseAllNotes(const Piece& piece, std::int16_t count);
    // Paints the marker at `position` before taking it away from `previous`.
    void PlotNextEntryMarker(std::int16_t position, std::int16_t previous);
    void Message(std::string_view text, RGBA color = {1, 0, 0, 1});
    void ClearMessage();
    // The screen side of ResetAll: an empty staff area with the grand staff, the clefs and empty
    // interval rows; no entry marker.
    void ClearScore();
    // Draws the labels of one interval row for positions 1..lengthOfPiece, or clears the row.
    void Analyze(const Piece& piece, std::int16_t row, bool show);
    void ClearRow(std::int16_t row);  // Analyze with `show` clear

  private:
    void FlushWindow();

    void SetMessageLine(std::string_view text);

    Toolkit& toolkit_;
    Window& window_;
    std::string* messageLine_;
    Rulebook rulebook_;
    bool engraved_;
};

}  // namespace discant
