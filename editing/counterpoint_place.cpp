/*
 * Keeps the counterpoint's place in the piece, its pop-up and the rulebook in agreement. A choice
 * in the pop-up goes into the piece unless the rulebook refuses it, and a change of rulebook can
 * alter the piece's place, species and mode. The pop-up is then set again from the piece, which
 * holds the deciding value. Without a main window the piece can still be fitted, and the control
 * updates here are skipped.
 */
#include "editing/counterpoint_place.h"

#include "editing/piece_changes.h"
#include "editing/refusal.h"
#include "editing/species_choice.h"
#include "editing/tutor_commands.h"
#include "engine/rulebook_modes.h"
#include "view/score_layout.h"

namespace discant {

namespace {

constexpr std::string_view kPlaceTip =
    "Whether the counterpoint is written above or below the cantus firmus";
constexpr std::string_view kClassicTip =
    "The Classic rules are written for a soprano above the cantus; choose the Textbook rulebook "
    "(Rules window) to write the counterpoint below it";

Control* PlacePopUp(Session& session) {
    return session.mainWindow ? session.mainWindow->FindControl(kPlaceCtrlID) : nullptr;
}

// Moves the piece's counterpoint to the place and shows it there.
void PutCounterpoint(Session& session, CantusPlace cantus) {
    // An unchanged place returns early, sparing the redraw and the tutor's update.
    if (session.piece.cantusPlace == cantus) return;
    session.piece.cantusPlace = cantus;
    AssertPieceOk(session.piece);
    if (session.mainWindow) RedrawPiece(session, session.piece.playHead);
    KeepTutorAnswersCurrent(session);
}

}  // namespace

OSStatus TakeCounterpointPlace(Session& session) {
    Control* popUp = PlacePopUp(session);
    if (popUp == nullptr) return controlNotFoundErr;
    const bool below = popUp->Value() == kBelowItem;
    if (below && session.rules.rulebook == Rulebook::Classic) {
        Beep(session);
        // The pop-up already stands on the refused item, so it is set back from the unchanged
        // piece.
        ShowCounterpointPlace(session);
        return noErr;
    }
    // The piece stores where the cantus lies, not the counterpoint: a counterpoint below means an
    // upper cantus.
    PutCounterpoint(session, below ? CantusPlace::Upper : CantusPlace::Lower);
    return noErr;
}

void ShowCounterpointPlace(Session& session) {
    Control* popUp = PlacePopUp(session);
    if (popUp == nullptr) return;
    popUp->SetValue(session.piece.CounterpointBelow() ? kBelowItem : kAboveItem);
    popUp->SetHelpText(session.rules.rulebook == Rulebook::Classic ? kClassicTip : kPlaceTip);
}

// Classic needs first species with the cantus below; either rulebook must also offer the piece's
// mode.
bool FitsRulebook(const Session& session) {
    const Rulebook rulebook = session.rules.rulebook;
    const bool classicPiece =
        session.piece.species == 1 && session.piece.cantusPlace == CantusPlace::Lower;
    return (rulebook != Rulebook::Classic || classicPiece) &&
           ModeOffered(rulebook, session.piece.mode);
}

void FitToRulebook(Session& session) {
    const Rulebook rulebook = session.rules.rulebook;
    if (rulebook == Rulebook::Classic) {
        PutCounterpoint(session, CantusPlace::Lower);
        PutSpecies(session, 1);
    }
    if (!ModeOffered(rulebook, session.piece.mode)) {
        session.piece.mode = kModal;
        if (Control* mode =
                session.mainWindow ? session.mainWindow->FindControl(ModeCtrlID) : nullptr)
            mode->SetValue(kModal + 1);
    }
    ShowCounterpointPlace(session);
    ShowSpecies(session);
}

void FitPieceToRulebook(Session& session) {
    if (!FitsRulebook(session)) {
        // Opened before the piece is altered, and only when it does not fit, so a fitting piece
        // gets no change in the history.
        PieceChange change(session);
        FitToRulebook(session);
    }
    // Needed even when nothing was fitted, because the pop-up's help text depends on the rulebook.
    ShowCounterpointPlace(session);
    ShowSpecies(session);
}

}  // namespace discant
