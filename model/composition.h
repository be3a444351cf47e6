#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/key_mode.h"
#include "model/note_record.h"
#include "model/piece.h"

namespace discant {

// The two-voice piece being typed, solved and played, with its cursors and backups.
struct Composition {
    Grid note{};
    std::int16_t playHead = 1;       // next typing position: 1 nothing entered, 16 full
    std::int16_t lengthOfPiece = 0;  // length of the last solved, loaded or recalled piece
    std::array<NoteRecord, kPositions> savedNote{};  // the cantus while a solve rebuilds the grid
    std::int16_t keyNumber = 0;                      // pitch class of the first cantus note
    std::int16_t keyModeNumber = kModal;
    std::uint8_t solutionFound = 0;
    std::array<MemorySlot, 7> memorySave{};  // index 0 is never touched
};

// The screen side of the model's operations. The model calls it at the points where the score
// changes; the default draws nothing, which is what the command-line tool and most tests want.
class CompositionView {
  public:
    virtual ~CompositionView() = default;
    virtual void EmptyEntryField() {}
    // Clears the staff area and redraws the grand staff, the clefs and the empty interval rows.
    virtual void RedrawEmptyScore() {}
    virtual void PlotNote(std::int16_t /*position*/, const NoteRecord& /*note*/, bool /*draw*/) {}
};

CompositionView& NoView();

// Whether the soprano in the records stands on the score: one found, written by hand, opened or
// recalled, or, with partial results shown, the one a failed search got furthest with. Otherwise
// they hold a failed search's hidden leftover, which is neither drawn, played, saved, exported
// nor checked.
bool SopranoOnScore(const Composition& c, bool showPartial);

// The composition as a piece: first species above the cantus, every record of bars 1..15 a note.
Piece PieceOfComposition(const Composition& c);

void ClearANoteRecord(Composition& c, int position, int voice);
void ClearANoteRecord(NoteRecord& record);
void FillNote(Composition& c, int pitch, int position, int voice);

// Highest pitch of positions 1..lengthOfPiece (soprano, then cantus; empty records skipped);
// `low` receives the lowest, starting from MAX_PITCH.
std::int16_t FindHighLow(const Composition& c, std::int16_t& low);

void SaveCantus(Composition& c);
void RestoreCantus(Composition& c, CompositionView& view = NoView());
void ResetAll(Composition& c, CompositionView& view = NoView());

}  // namespace discant
