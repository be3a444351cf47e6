#include "editing/main_window_handler.h"

#include "editing/entry_field.h"
#include "editing/line_draw_choice.h"
#include "editing/main_window_playback.h"
#include "editing/main_window_score.h"
#include "editing/refusal.h"
#include "editing/soprano_entry.h"
#include "editing/species_entry.h"
#include "editing/species_tutor_commands.h"
#include "editing/tutor_commands.h"
#include "editing/typed_note.h"
#include "engine/rulebook_modes.h"
#include "engine/solve.h"
#include "model/piece_edit.h"
#include "model/spelling.h"
#include "view/score_layout.h"

namespace discant {

namespace {

constexpr std::string_view noSolutionFoundMessage = "No Solution Found";

constexpr char16_t kBackspace = 8;
constexpr char16_t kSpace = 32;

// Searches a counterpoint for the cantus typed so far and shows it: the score cleared but for the
// cantus and its key, then the counterpoint found, the interval rows and automatic play. True
// when a counterpoint is shown: a whole one, or with partial results shown the longest
// admissible prefix. A failed search leaves that prefix in the piece, unshown.
bool SolveTypedCantus(Session& session) {
    Piece& piece = session.piece;
    if (piece.playHead <= 1) return false;
    StartSolve(piece);
    ClearScore(session);
    const int length = piece.lengthOfPiece;
    for (int bar = 1; bar <= length; ++bar) PlotPieceNote(session, bar, kCantusVoice);
    DrawKey(session);  // the mode the pop-up shows, which the search takes

    SolvedLine line =
        SolveLine(ProblemOf(piece, session.rules.kRulesCheckBox, session.rules.rulebook),
                  session.random, DrawInForce(session));
    if (!TakeSolvedLine(piece, std::move(line.notes), line.complete, session.display.showPartial))
        return false;
    for (int bar = 1; bar <= length; ++bar)
        PlotPieceNote(session, bar, kCounterpointVoice, true, kBlack, false);
    ShowIntervalRows(session, piece);
    AutoPlay(session);
    return true;
}

}  // namespace

OSStatus MainWindowKey(Session& session, const KeyEvent& event) {
    if (event.character == kBackspace) {
        DeleteNote(session);
    } else if (event.character == kSpace) {
        PlayOrStop(session);
    } else {
        return eventNotHandledErr;
    }
    return noErr;
}

OSStatus AddNote(Session& session) {
    if (EnteringSoprano(session)) return AddSopranoNote(session);
    Piece& piece = session.piece;
    if (piece.playHead > 15) {
        Beep(session);
        return noErr;
    }
    Control* field = EntryField(*session.mainWindow);
    if (field == nullptr) return controlNotFoundErr;

    ScoreView score = session.Score();
    const std::string text = field->Text();
    const std::optional<TypedNote> typed = ParseTypedNote(text);
    if (!typed) {
        Beep(session);
        if (!text.empty()) score.Message(TypedNoteRefusal(text));
        score.PlotNextEntryMarker(piece.playHead, static_cast<std::int16_t>(piece.playHead - 1));
        return noErr;
    }
    // The typed letter and sign stay: the pitch is not spelled again.
    PutWholeNote(piece, kCantusVoice, piece.playHead, typed->pitch, TypedSpelling(*typed));
    PlotPieceNote(session, piece.playHead, kCantusVoice);
    field->SetText("");
    ++piece.playHead;
    score.PlotNextEntryMarker(piece.playHead, static_cast<std::int16_t>(piece.playHead - 1));
    return noErr;
}

void DeleteNote(Session& session) {
    if (EnteringSoprano(session)) return DeleteSopranoNote(session);
    Piece& piece = session.piece;
    if (piece.playHead <= 1) {
        Beep(session);
        return;
    }
    ScoreView score = session.Score();
    score.PlotNextEntryMarker(static_cast<std::int16_t>(piece.playHead - 1), piece.playHead);
    --piece.playHead;
    // The note keeps its place in the piece until one is typed over it.
    PlotPieceNote(session, piece.playHead, kCantusVoice, false);
}

void MoveLastNoteByOctave(Session& session, int direction) {
    if (EnteringSoprano(session)) return MoveLastSopranoNote(session, 12 * direction);
    Piece& piece = session.piece;
    if (piece.playHead <= 1) return;
    const int last = piece.playHead - 1;
    const Note* note = NoteAtBar(piece.Cantus(), last);
    if (note == nullptr) return;
    if (direction > 0 && note->pitch > 67) return;
    if (direction < 0 && note->pitch <= 45) return;

    PlotPieceNote(session, last, kCantusVoice, false);
    // Letter and sign stay, so a typed flat A keeps the octave number of its natural letter.
    PutWholeNote(piece, kCantusVoice, last, note->pitch + 12 * direction, note->spelling);
    PlotPieceNote(session, last, kCantusVoice, true);
}

OSStatus TakeKeyMode(Session& session) {
    Control* mode = session.mainWindow->FindControl(ModeCtrlID);
    if (mode == nullptr) return controlNotFoundErr;
    const int chosen = mode->Value() - 1;
    // The church modes by name belong to the Textbook rules, Penta to the Classic.
    if (!ModeOffered(session.rules.rulebook, chosen)) {
        Beep(session);
        mode->SetValue(session.piece.mode + 1);
        return noErr;
    }
    session.piece.mode = static_cast<std::int16_t>(chosen);
    return noErr;
}

void ResetPiece(Session& session) {
    ClearScore(session);
    session.tutor.openingRest = false;
    ResetAll(session.piece);
}

void ToggleToolDrawer(Session& session) {
    if (session.drawerWindow) session.toolkit.ToggleDrawer(*session.drawerWindow);
}

void Solve(Session& session) {
    session.playback.Stop();  // the piece it plays is about to change
    if (session.piece.playHead > 1 && RefuseCantusOutsideMode(session)) return;
    if (WritesByBeats(session.piece)) return SolveSpecies(session);
    const bool shown = SolveTypedCantus(session);
    if (!shown) {
        Beep(session);
        session.Score().Message(noSolutionFoundMessage);
    }
    TellSolveOutcome(session, shown);
}

}  // namespace discant
