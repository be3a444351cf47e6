/*
 * Keeps the undo history, the modified mark and the window title in step with the piece. A
 * PieceChange takes a snapshot when it is made, and the outermost one compares it with the piece
 * when it ends, recording it only if they differ. Undo and redo share StepThroughHistory, which
 * restores a snapshot without making a PieceChange of its own.
 */
#include "editing/piece_changes.h"

#include "editing/counterpoint_place.h"
#include "editing/engraved_window.h"
#include "editing/main_window_score.h"
#include "editing/refusal.h"
#include "editing/species_choice.h"
#include "editing/tutor_commands.h"
#include "view/score_layout.h"

namespace discant {

namespace {

void StepThroughHistory(Session& session, bool back) {
    Piece& piece = session.piece;
    // Read before the restore overwrites it, since RedrawPiece needs the place the marker leaves.
    const std::int16_t previousPlayHead = piece.playHead;
    const Piece now = SnapshotOf(piece);
    const std::optional<Piece> target =
        back ? session.history.Undo(now) : session.history.Redo(now);
    if (!target) {
        Beep(session);
        return;
    }
    // Reached only with a piece to restore, so a refused undo does not interrupt the sound.
    session.playback.Stop();
    RestoreSnapshot(piece, *target);
    // The history may hold a piece of a later species, or a counterpoint below, that the rules in
    // force since then do not write.
    if (!FitsRulebook(session)) FitToRulebook(session);
    // Drawn after the fitting, so that the score shows the piece as the rules left it.
    if (session.mainWindow) RedrawPiece(session, previousPlayHead);
    KeepTutorAnswersCurrent(session);
    RefreshScore(session);
    ShowDocumentState(session);
}

}  // namespace

PieceChange::PieceChange(Session& session)
    : session_(session),
      before_(SnapshotOf(session.piece)),
      playbackStarts_(session.playback.Starts()) {
    // Handlers draw on the score as the check left it, not with a fault chosen in the pane.
    if (session_.changeDepth == 0) TakeAwayChosenFault(session_);
    // With one handler inside another the depth goes 1, 2, 1, 0, and only the return to 0 records
    // anything.
    ++session_.changeDepth;
}

PieceChange::~PieceChange() {
    if (--session_.changeDepth > 0) return;
    KeepTutorAnswersCurrent(session_);
    RefreshScore(session_);
    if (SnapshotOf(session_.piece) == before_) return;
    session_.history.Record(before_);
    // A playback the change started itself (play after solving) goes on.
    if (session_.playback.Starts() == playbackStarts_) session_.playback.Stop();
    ShowDocumentState(session_);
}

void UndoChange(Session& session) {
    StepThroughHistory(session, true);
}

void RedoChange(Session& session) {
    StepThroughHistory(session, false);
}

bool IsModified(const Session& session) {
    // Compared by content, so undoing back to the saved piece takes the mark away again.
    return SnapshotOf(session.piece) != session.savedPiece;
}

std::string DocumentName(const Session& session) {
    if (session.filePath.empty()) return "Untitled";
    const std::size_t slash = session.filePath.rfind('/');
    // For "/music/a.txt" the last slash is at 6, so the name starts at 7: "a.txt".
    return slash == std::string::npos ? session.filePath : session.filePath.substr(slash + 1);
}

void MarkSaved(Session& session, const std::string& path) {
    session.filePath = path;
    // Taken before the title is written, which would otherwise still compare with the older
    // snapshot.
    session.savedPiece = SnapshotOf(session.piece);
    ShowDocumentState(session);
}

void ShowDocumentState(Session& session) {
    if (session.mainWindow) {
        const std::string mark = IsModified(session) ? "*" : "";
        session.mainWindow->SetTitle(mark + DocumentName(session) + " \u2014 Discant");
    }
    session.toolkit.EnableMenuCommand("undo", session.history.CanUndo());
    session.toolkit.EnableMenuCommand("redo", session.history.CanRedo());
}

void RedrawPiece(Session& session, std::int16_t previousPlayHead) {
    const Piece& piece = session.piece;
    ScoreView score = session.Score();
    score.ClearScore();
    ForgetCheckMarks(session);
    for (std::int16_t p = 1; p < kPositions; ++p) {
        // Cantus notes from playHead on may remain in the piece but do not count as entered: with
        // playHead 4, bars 1 to 3 are drawn.
        if (p < piece.playHead) PlotPieceNote(session, p, kCantusVoice);
        if (SopranoOnScore(session)) PlotPieceNote(session, p, kCounterpointVoice);
    }
    RedrawKeyAndRows(session);
    score.PlotNextEntryMarker(piece.playHead, previousPlayHead);
    ShowCounterpointPlace(session);
    ShowSpecies(session);
}

}  // namespace discant
