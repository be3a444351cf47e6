#include "editing/soprano_entry.h"

#include <algorithm>

#include "editing/entry_field.h"
#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
#include "editing/refusal.h"
#include "editing/species_entry.h"
#include "editing/tutor_commands.h"
#include "editing/typed_note.h"
#include "engine/candidates.h"
#include "model/spelling.h"
#include "view/score_layout.h"

namespace discant {

namespace {

// The cantus typed so far ends before playHead; the soprano is written against it.
int CantusLength(const Piece& piece) {
    return TypedCantusBars(piece);
}

// The last position with a soprano note on the score, 0 when none.
int LastSoprano(const Session& session) {
    for (int p = CantusLength(session.piece); p >= 1; --p)
        if (SopranoNoteAt(session, p) != nullptr) return p;
    return 0;
}

// The soprano note at `position` wiped off the score; its record stays.
void EraseFromScore(Session& session, int position) {
    PlotPieceNote(session, position, kCounterpointVoice, false);
}

// Before a note is written by hand: a soprano the score does not show (what a failed search left
// unseen) goes, and the soprano counts as the piece's from now on, over the cantus typed so far,
// as a found one does; its key is drawn with it.
void TakeSopranoForWriting(Session& session) {
    Piece& piece = session.piece;
    const bool leftover = !piece.Counterpoint().empty();
    if (leftover && !SopranoOnScore(session)) {
        ClearVoice(piece, kCounterpointVoice);
        // Partial results switched off leave the partial soprano drawn; it goes from the score.
        RedrawPiece(session, piece.playHead);
    }
    const bool keyShown = piece.counterpointShown;
    piece.counterpointShown = true;
    piece.lengthOfPiece = static_cast<std::int16_t>(CantusLength(piece));
    const Note* first = NoteAtBar(piece.Cantus(), 1);
    piece.keyNumber = static_cast<std::int16_t>(first ? PitchClass(first->pitch) : 0);
    if (!keyShown) DrawKey(session);
}

}  // namespace

OSStatus TakeEntryVoice(Session& session) {
    Control* voice = session.mainWindow ? session.mainWindow->FindControl(kVoiceCtrlID) : nullptr;
    if (voice == nullptr) return controlNotFoundErr;
    session.tutor.entryVoice = voice->Value() == kSopranoEntry ? kSopranoEntry : kCantusEntry;
    return noErr;
}

bool EnteringSoprano(const Session& session) {
    return session.tutor.entryVoice == kSopranoEntry;
}

const Note* SopranoNoteAt(const Session& session, int position) {
    if (!SopranoOnScore(session)) return nullptr;
    return NoteAtBar(session.piece.Counterpoint(), position);
}

void WriteSopranoNote(Session& session, int position, int pitch, std::optional<Spelling> written) {
    ClearHintMarks(session);
    if (SopranoNoteAt(session, position) != nullptr) EraseFromScore(session, position);
    TakeSopranoForWriting(session);
    if (!written) written = SpellingOnScore(session, pitch);
    PutWholeNote(session.piece, kCounterpointVoice, position, pitch, *written);
    PlotPieceNote(session, position, kCounterpointVoice);
    SopranoChanged(session);
}

void EraseSopranoNote(Session& session, int position) {
    ClearHintMarks(session);
    EraseFromScore(session, position);
    RemoveNoteAtBar(session.piece, kCounterpointVoice, position);
    SopranoChanged(session);
}

OSStatus AddSopranoNote(Session& session) {
    if (WritesByBeats(session.piece)) return AddSpeciesNote(session);
    Control* field = EntryField(*session.mainWindow);
    if (field == nullptr) return controlNotFoundErr;
    const int position = LastSoprano(session) + 1;
    const std::string text = field->Text();
    const std::optional<TypedNote> typed = ParseTypedNote(text);
    if (!typed && !text.empty()) {
        Beep(session);
        session.Score().Message(TypedNoteRefusal(text));
        return noErr;
    }
    if (!typed || position > CantusLength(session.piece) || !IsCandidate(typed->pitch)) {
        Beep(session);
        return noErr;
    }
    field->SetText("");
    WriteSopranoNote(session, position, typed->pitch, TypedSpelling(*typed));
    return noErr;
}

void DeleteSopranoNote(Session& session) {
    if (WritesByBeats(session.piece)) return DeleteSpeciesNote(session);
    const int last = session.mainWindow ? LastSoprano(session) : 0;
    if (last == 0) {
        Beep(session);
        return;
    }
    EraseSopranoNote(session, last);
}

void MoveLastSopranoNote(Session& session, int semitones) {
    if (WritesByBeats(session.piece)) return MoveLastSpeciesNote(session, semitones);
    const int last = session.mainWindow ? LastSoprano(session) : 0;
    const Note* note = last == 0 ? nullptr : SopranoNoteAt(session, last);
    const int pitch = note == nullptr ? 0 : note->pitch + semitones;
    if (note == nullptr || !IsCandidate(pitch)) {
        Beep(session);
        return;
    }
    // An octave keeps the letters; a semitone is spelled anew.
    WriteSopranoNote(session, last, pitch,
                     semitones % 12 == 0 ? std::optional(note->spelling) : std::nullopt);
}

}  // namespace discant
