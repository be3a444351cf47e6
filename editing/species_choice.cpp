/*
 * Ties the pop-up's item numbers to the list of offered species and carries a choice through to
 * the piece. Filling, lookup and choosing all walk OfferedSpecies() in the same order, so item n
 * is entry n - 1 of that list. A choice runs from TakeSpecies to PutSpecies, which changes the
 * piece and has ShowSpecies set the pop-up from it again; without a main window the pop-up steps
 * do nothing.
 */
#include "editing/species_choice.h"

#include <string_view>
#include <vector>

#include "editing/refusal.h"
#include "editing/species_entry.h"
#include "engine/species/species_offer.h"
#include "model/piece_edit.h"

namespace discant {

namespace {

constexpr std::string_view kSpeciesTip =
    "The species of the exercise: how many notes the counterpoint sets against each note of the "
    "cantus firmus";
constexpr std::string_view kClassicTip =
    "The Classic rules are written for a whole note against a whole note; choose the Textbook "
    "rulebook (Rules window) for second to fifth species";

Control* SpeciesPopUp(Session& session) {
    return session.mainWindow ? session.mainWindow->FindControl(kSpeciesCtrlID) : nullptr;
}

// The pop-up's item of a species, from 1; 0 when it offers none.
int ItemOf(int species) {
    int item = 1;
    for (const SpeciesOffer& offer : OfferedSpecies()) {
        if (offer.species == species) return item;
        ++item;
    }
    return 0;
}

}  // namespace

void FillSpeciesPopUp(Session& session) {
    Control* popUp = SpeciesPopUp(session);
    if (popUp == nullptr) return;
    std::vector<std::string_view> items;
    for (const SpeciesOffer& offer : OfferedSpecies()) items.push_back(offer.item);
    popUp->SetItems(items);
    ShowSpecies(session);
}

OSStatus TakeSpecies(Session& session) {
    Control* popUp = SpeciesPopUp(session);
    if (popUp == nullptr) return controlNotFoundErr;
    const int item = popUp->Value();
    const auto offered = OfferedSpecies();
    const SpeciesOffer* chosen = item >= 1 && item <= static_cast<int>(offered.size())
                                     ? &offered[static_cast<std::size_t>(item - 1)]
                                     : nullptr;
    // The pop-up already shows the refused item here, so ShowSpecies sets it back from the piece,
    // which has not changed.
    if (chosen == nullptr ||
        (!chosen->underClassic && session.rules.rulebook == Rulebook::Classic)) {
        Beep(session);
        ShowSpecies(session);
        return noErr;
    }
    PutSpecies(session, chosen->species);
    return noErr;
}

void ShowSpecies(Session& session) {
    Control* popUp = SpeciesPopUp(session);
    if (popUp == nullptr) return;
    popUp->SetValue(ItemOf(session.piece.species));
    popUp->SetHelpText(session.rules.rulebook == Rulebook::Classic ? kClassicTip : kSpeciesTip);
}

void PutSpecies(Session& session, int species) {
    Piece& piece = session.piece;
    // Choosing the species already in force must stop here, or the counterpoint would be cleared
    // for no change.
    if (piece.species == species) return;
    piece.species = static_cast<std::int8_t>(species);
    ClearVoice(piece, kCounterpointVoice);
    piece.counterpointShown = false;
    // The opening rest is a flag in the tutor state, not a note, so clearing the voice does not
    // remove it.
    session.tutor.openingRest = false;
    AssertPieceOk(piece);
    ShowSpecies(session);
}

}  // namespace discant
