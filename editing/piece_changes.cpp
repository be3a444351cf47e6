#include "editing/piece_changes.h"

#include "editing/main_window_score.h"
#include "editing/tutor_commands.h"
#include "view/score_layout.h"

namespace discant {

namespace {

void StepThroughHistory(Session& session, bool back) {
    Composition& c = session.composition;
    const std::int16_t previousPlayHead = c.playHead;
    const std::optional<UndoPiece> target =
        back ? session.history.Undo(PieceOf(c)) : session.history.Redo(PieceOf(c));
    if (!target) {
        session.toolkit.SysBeep(30);
        return;
    }
    session.playback.Stop();
    SetPiece(c, *target);
    if (session.mainWindow) RedrawPiece(session, previousPlayHead);
    KeepTutorAnswersCurrent(session);
    ShowDocumentState(session);
}

}  // namespace

PieceChange::PieceChange(Session& session)
    : session_(session),
      before_(PieceOf(session.composition)),
      playbackStarts_(session.playback.Starts()) {
    // Handlers draw on the score as the check left it, not with a fault chosen in the pane.
    if (session_.changeDepth == 0) TakeAwayChosenFault(session_);
    ++session_.changeDepth;
}

PieceChange::~PieceChange() {
    if (--session_.changeDepth > 0) return;
    KeepTutorAnswersCurrent(session_);
    if (PieceOf(session_.composition) == before_) return;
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
    return PieceOf(session.composition) != session.savedPiece;
}

std::string DocumentName(const Session& session) {
    if (session.filePath.empty()) return "Untitled";
    const std::size_t slash = session.filePath.rfind('/');
    return slash == std::string::npos ? session.filePath : session.filePath.substr(slash + 1);
}

void MarkSaved(Session& session, const std::string& path) {
    session.filePath = path;
    session.savedPiece = PieceOf(session.composition);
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
    Composition& c = session.composition;
    ScoreView score = session.Score();
    score.ClearScore();
    ForgetCheckMarks(session);
    for (std::int16_t p = 1; p < kPositions; ++p) {
        const VoicePair& pair = c.note[static_cast<std::size_t>(p)];
        if (p < c.playHead && pair[kCantus].pitch != 0) score.PlotNote(p, pair[kCantus], true);
        if (pair[kSoprano].pitch != 0 && SopranoOnScore(session))
            score.PlotNote(p, pair[kSoprano], true, kBlack, ShownPartner(c, p, kSoprano));
    }
    RedrawKeyAndRows(session);
    score.PlotNextEntryMarker(c.playHead, previousPlayHead);
}

}  // namespace discant
