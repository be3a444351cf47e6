#include "editing/soprano_entry.h"

#include <algorithm>

#include "editing/entry_field.h"
#include "editing/main_window_score.h"
#include "editing/piece_changes.h"
#include "editing/tutor_commands.h"
#include "editing/typed_note.h"
#include "engine/candidates.h"
#include "model/spelling.h"
#include "view/score_layout.h"

namespace discant {

namespace {

// The cantus typed so far ends before playHead; the soprano is written against it.
int CantusLength(const Composition& c) {
    return c.playHead - 1;
}

// The last position with a soprano note on the score, 0 when none.
int LastSoprano(const Session& session) {
    for (int p = CantusLength(session.composition); p >= 1; --p)
        if (SopranoNoteAt(session, p) != nullptr) return p;
    return 0;
}

void Beep(Session& session) {
    session.toolkit.SysBeep(30);
}

// The soprano note at `position` wiped off the score; its record stays.
void EraseFromScore(Session& session, int position) {
    const Composition& c = session.composition;
    session.Score().PlotNote(static_cast<std::int16_t>(position),
                             c.note[static_cast<std::size_t>(position)][kSoprano], false, kBlack,
                             ShownPartner(c, position, kSoprano));
}

// Before a note is written by hand: a soprano the score does not show (what a failed search left
// unseen) goes, and the soprano counts as the piece's from now on, over the cantus typed so far,
// as a found one does; its key is drawn with it.
void TakeSopranoForWriting(Session& session) {
    Composition& c = session.composition;
    const bool leftover = std::ranges::any_of(
        c.note, [](const VoicePair& pair) { return pair[kSoprano].pitch != 0; });
    if (leftover && !SopranoOnScore(session)) {
        for (VoicePair& pair : c.note) ClearANoteRecord(pair[kSoprano]);
        // Partial results switched off leave the partial soprano drawn; it goes from the score.
        RedrawPiece(session, c.playHead);
    }
    const bool keyShown = c.solutionFound != 0;
    c.solutionFound = 1;
    c.lengthOfPiece = static_cast<std::int16_t>(CantusLength(c));
    c.keyNumber = static_cast<std::int16_t>(PitchClass(c.note[1][kCantus].pitch));
    if (!keyShown) MainWindowScore(session).DrawKey(c);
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

const NoteRecord* SopranoNoteAt(const Session& session, int position) {
    const NoteRecord& note = session.composition.note[static_cast<std::size_t>(position)][kSoprano];
    return note.pitch != 0 && SopranoOnScore(session) ? &note : nullptr;
}

void WriteSopranoNote(Session& session, int position, int pitch) {
    ClearHintMarks(session);
    if (SopranoNoteAt(session, position) != nullptr) EraseFromScore(session, position);
    TakeSopranoForWriting(session);
    Composition& c = session.composition;
    FillNote(c, pitch, position, kSoprano);
    session.Score().PlotNote(static_cast<std::int16_t>(position),
                             c.note[static_cast<std::size_t>(position)][kSoprano], true, kBlack,
                             ShownPartner(c, position, kSoprano));
    SopranoChanged(session);
}

void EraseSopranoNote(Session& session, int position) {
    ClearHintMarks(session);
    EraseFromScore(session, position);
    ClearANoteRecord(session.composition, position, kSoprano);
    SopranoChanged(session);
}

OSStatus AddSopranoNote(Session& session) {
    Control* field = EntryField(*session.mainWindow);
    if (field == nullptr) return controlNotFoundErr;
    const int position = LastSoprano(session) + 1;
    const std::optional<TypedNote> typed = ParseTypedNote(field->Text());
    if (!typed || position > CantusLength(session.composition) || !IsCandidate(typed->pitch)) {
        Beep(session);
        return noErr;
    }
    field->SetText("");
    WriteSopranoNote(session, position, typed->pitch);
    return noErr;
}

void DeleteSopranoNote(Session& session) {
    const int last = session.mainWindow ? LastSoprano(session) : 0;
    if (last == 0) {
        Beep(session);
        return;
    }
    EraseSopranoNote(session, last);
}

void MoveLastSopranoNote(Session& session, int semitones) {
    const int last = session.mainWindow ? LastSoprano(session) : 0;
    const int pitch = last == 0 ? 0 : SopranoNoteAt(session, last)->pitch + semitones;
    if (last == 0 || !IsCandidate(pitch)) {
        Beep(session);
        return;
    }
    WriteSopranoNote(session, last, pitch);
}

}  // namespace discant
