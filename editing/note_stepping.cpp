#include "editing/note_stepping.h"

#include "editing/main_window_score.h"
#include "editing/soprano_entry.h"
#include "model/spelling.h"

namespace discant {

namespace {

// The range of the ledger table, within which a stepped note stays.
constexpr std::int16_t kHighestStepped = 92;
constexpr std::int16_t kLowestStepped = 33;
// Transposition keeps the piece between these.
constexpr std::int16_t kHighestTransposed = 79;
constexpr std::int16_t kLowestTransposed = 34;

// +1 for the up arrow, -1 for the down arrow, 0 for any other part.
int DirectionOf(std::int16_t part) {
    if (part == kControlUpButtonPart) return +1;
    if (part == kControlDownButtonPart) return -1;
    return 0;
}

}  // namespace

void StepLastNote(Session& session, int direction) {
    if (EnteringSoprano(session)) return MoveLastSopranoNote(session, direction);
    Composition& c = session.composition;
    if (c.playHead <= 1 || !session.mainWindow) return;
    const auto last = static_cast<std::int16_t>(c.playHead - 1);
    NoteRecord& record = c.note[static_cast<std::size_t>(last)][kCantus];
    // An empty record (a recalled piece may end in one) has no note to move: stepping it would
    // make a note of pitch 1 out of nothing.
    const bool refused = record.pitch == 0 || (direction > 0 && record.pitch >= kHighestStepped) ||
                         (direction < 0 && record.pitch <= kLowestStepped);
    if (refused) {
        session.toolkit.SysBeep(30);
        return;
    }

    ScoreView score = session.Score();
    score.PlotNote(last, record, false);
    record.pitch = static_cast<std::int16_t>(record.pitch + direction);
    // Spelled anew, so a typed flat becomes a natural or a sharp; filled and voice stay.
    record.name = GetNoteName(record.pitch);
    record.accidental = GetAccidental(record.pitch);
    record.octave = GetOctave(record);
    record.ledgerLines = GetLegerLines(record.pitch, record.ledgerShift);
    score.PlotNote(last, record, true);
}

void Transpose(Composition& c, std::int16_t voice, std::int16_t interval, CompositionView& view) {
    const auto v = static_cast<std::size_t>(voice);
    if (c.note[1][v].pitch == 0) return;
    for (std::int16_t p = 1; p <= c.lengthOfPiece && p < kPositions; ++p) {
        const NoteRecord& record = c.note[static_cast<std::size_t>(p)][v];
        if (record.pitch == 0) continue;
        FillNote(c, record.pitch + interval, p, voice);
        view.PlotNote(p, record, true);
    }
}

void TransposePiece(Session& session, std::int16_t interval) {
    Composition& c = session.composition;
    if (!session.mainWindow) return;
    std::int16_t low = 0;
    const std::int16_t high = FindHighLow(c, low);
    const bool octave = interval == 12 || interval == -12;
    const bool positionOneEmpty = c.note[1][kCantus].pitch == 0 && c.note[1][kSoprano].pitch == 0;
    const bool refused = (interval > 0 && high + interval > kHighestTransposed) ||
                         (interval < 0 && low + interval < kLowestTransposed) ||
                         (octave && positionOneEmpty);
    if (refused) {
        session.toolkit.SysBeep(30);
        return;
    }
    session.Score().EraseAllNotes(c, c.lengthOfPiece);
    MainWindowScore view(session);
    // A soprano the score does not show moves with the piece, unseen.
    CompositionView& sopranoView = SopranoOnScore(session) ? view : NoView();
    Transpose(c, kSoprano, interval, sopranoView);
    Transpose(c, kCantus, interval, view);
    RedrawKeyAndRows(session);
}

void DrawerWindowLastEntryActionHandler(Session& session, Control& /*control*/, std::int16_t part) {
    if (const int direction = DirectionOf(part)) StepLastNote(session, direction);
}

void DrawerWindowTransposeActionHandler(Session& session, Control& /*control*/, std::int16_t part) {
    if (const int direction = DirectionOf(part))
        TransposePiece(session, static_cast<std::int16_t>(direction));
}

void DrawerWindowTransposeOctaveActionHandler(Session& session, Control& /*control*/,
                                              std::int16_t part) {
    if (const int direction = DirectionOf(part))
        TransposePiece(session, static_cast<std::int16_t>(12 * direction));
}

}  // namespace discant
