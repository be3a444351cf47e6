/*
 * Draws the session's piece on the main window's score for the editing commands. PlotPieceNote
 * draws or erases a single note and ShowLoadedPiece repeats it bar by bar, while the redraw
 * functions pass the piece through PieceOnScore before its intervals are labelled. Drawing without
 * a main window is skipped, except in ShowIntervalRows, which leaves that check to its caller.
 */
#include "editing/main_window_score.h"

#include "editing/counterpoint_place.h"
#include "editing/engraved_window.h"
#include "editing/entry_field.h"
#include "editing/species_choice.h"
#include "editing/tutor_commands.h"
#include "model/record_grid.h"

namespace discant {

void ClearScore(Session& session) {
    if (!session.mainWindow) return;
    if (Control* field = EntryField(*session.mainWindow)) field->SetText("");
    session.Score().ClearScore();
    ForgetCheckMarks(session);
}

void PlotPieceNote(Session& session, int bar, int voice, bool draw, RGBA color, bool partnered) {
    const Note* note = NoteAtBar(session.piece.voices[static_cast<std::size_t>(voice)], bar);
    // An empty bar is passed over, so callers can loop over bars without asking first.
    if (note == nullptr || !session.mainWindow) return;
    const auto partner =
        partnered ? ShownPartner(session.piece, bar, voice) : std::optional<NoteRecord>();
    session.Score().PlotNote(static_cast<std::int16_t>(bar), RecordOfNote(*note, voice), draw,
                             color, partner);
}

void DrawKey(Session& session) {
    if (session.mainWindow) session.Score().DrawKey(session.piece);
}

void ShowIntervalRows(Session& session, const Piece& piece) {
    ScoreView score = session.Score();
    if (session.display.showHIntervals) {
        score.Analyze(piece, kHarmonicRow, false);
        score.Analyze(piece, kHarmonicRow, true);
    }
    if (session.display.showMIntervals) {
        score.Analyze(piece, kMelodicRow, false);
        score.Analyze(piece, kMelodicRow, true);
    }
}

void AutoPlay(Session& session) {
    if (session.switches.autoPlay && session.playComposition) session.playComposition();
}

Piece PieceOnScore(const Session& session) {
    return PieceOnScore(session.piece, session.display.showPartial);
}

void RedrawIntervalRows(Session& session) {
    if (session.mainWindow) ShowIntervalRows(session, PieceOnScore(session));
}

void RedrawKeyAndRows(Session& session) {
    if (!session.mainWindow) return;
    const Piece& piece = session.piece;
    // The key text needs a shown counterpoint and a cantus note in bar 1; the rows are redrawn
    // either way.
    if (piece.counterpointShown && NoteAtBar(piece.Cantus(), 1) != nullptr) DrawKey(session);
    RedrawIntervalRows(session);
}

void ShowLoadedPiece(Session& session, const Piece& loaded) {
    ClearScore(session);
    // PlotPieceNote reads session.piece, so the copy must be in place before the loop; loaded then
    // gives only the length and the counterpoint flag.
    session.piece = loaded;
    AssertPieceOk(session.piece);
    // This flag lives outside the piece, so the copy above does not reset it.
    session.tutor.openingRest = false;
    // Bar by bar, as the notes come in: each counterpoint note is drawn before the cantus of the
    // next bar, beside no partner.
    for (int bar = 1; bar <= loaded.lengthOfPiece; ++bar) {
        PlotPieceNote(session, bar, kCantusVoice);
        if (loaded.counterpointShown)
            PlotPieceNote(session, bar, kCounterpointVoice, true, kBlack, false);
    }
    ShowCounterpointPlace(session);
    ShowSpecies(session);
    RefreshScore(session);
}

}  // namespace discant
