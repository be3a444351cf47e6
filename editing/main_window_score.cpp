#include "editing/main_window_score.h"

#include "editing/entry_field.h"
#include "editing/tutor_commands.h"
#include "view/score_layout.h"

namespace discant {

void MainWindowScore::EmptyEntryField() {
    if (Control* field = EntryField(*session_.mainWindow)) field->SetText("");
}

void MainWindowScore::RedrawEmptyScore() {
    session_.Score().ClearScore();
    ForgetCheckMarks(session_);
}

void MainWindowScore::PlotNote(std::int16_t position, const NoteRecord& note, bool draw) {
    // Drawn beside the other voice's note at the same position.
    const NoteRecord* partner =
        draw ? ShownPartner(session_.composition, position, note.voice) : nullptr;
    session_.Score().PlotNote(position, note, draw, kBlack, partner);
}

void MainWindowScore::DrawKey(Composition& c) {
    session_.Score().DrawKey(c);
}

void MainWindowScore::ShowIntervalRows(const Composition& c) {
    ScoreView score = session_.Score();
    if (session_.display.showHIntervals) {
        score.Analyze(c, kHarmonicRow, false);
        score.Analyze(c, kHarmonicRow, true);
    }
    if (session_.display.showMIntervals) {
        score.Analyze(c, kMelodicRow, false);
        score.Analyze(c, kMelodicRow, true);
    }
}

void MainWindowScore::AutoPlay(Composition& /*c*/) {
    if (session_.switches.autoPlay && session_.playComposition) session_.playComposition();
}

Composition PieceOnScore(const Session& session) {
    Composition c = session.composition;
    if (!SopranoOnScore(session))
        for (VoicePair& pair : c.note) ClearANoteRecord(pair[kSoprano]);
    return c;
}

void RedrawIntervalRows(Session& session) {
    if (session.mainWindow) MainWindowScore(session).ShowIntervalRows(PieceOnScore(session));
}

void RedrawKeyAndRows(Session& session) {
    if (!session.mainWindow) return;
    Composition& c = session.composition;
    if (c.solutionFound && c.note[1][kCantus].pitch != 0) MainWindowScore(session).DrawKey(c);
    RedrawIntervalRows(session);
}

}  // namespace discant
