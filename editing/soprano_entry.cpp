#include "editing/soprano_entry.h"

#include "editing/entry_field.h"
#include "editing/tutor_commands.h"
#include "editing/typed_note.h"
#include "engine/candidates.h"
#include "view/score_layout.h"

namespace discant {

namespace {

// The cantus typed so far ends before playHead; the soprano is written against it.
int CantusLength(const Composition& c) {
    return c.playHead - 1;
}

// The last position with a soprano note, 0 when none.
int LastSoprano(const Composition& c) {
    for (int p = CantusLength(c); p >= 1; --p)
        if (c.note[static_cast<std::size_t>(p)][kSoprano].pitch != 0) return p;
    return 0;
}

void Beep(Session& session) {
    session.toolkit.SysBeep(30);
}

// Writes `pitch` as the soprano at `position`, spelled as a found soprano is, and draws it.
void WriteSoprano(Session& session, int position, int pitch) {
    Composition& c = session.composition;
    ClearHintMarks(session);
    FillNote(c, pitch, position, kSoprano);
    session.Score().PlotNote(static_cast<std::int16_t>(position),
                             c.note[static_cast<std::size_t>(position)][kSoprano], true, kBlack,
                             ShownPartner(c, position, kSoprano));
    SopranoChanged(session);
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

OSStatus AddSopranoNote(Session& session) {
    Control* field = EntryField(*session.mainWindow);
    if (field == nullptr) return controlNotFoundErr;
    const Composition& c = session.composition;
    const int position = LastSoprano(c) + 1;
    const std::optional<TypedNote> typed = ParseTypedNote(field->Text());
    if (!typed || position > CantusLength(c) || !IsCandidate(typed->pitch)) {
        Beep(session);
        return noErr;
    }
    field->SetText("");
    WriteSoprano(session, position, typed->pitch);
    return noErr;
}

void DeleteSopranoNote(Session& session) {
    Composition& c = session.composition;
    const int last = LastSoprano(c);
    if (last == 0) {
        Beep(session);
        return;
    }
    ClearHintMarks(session);
    session.Score().PlotNote(static_cast<std::int16_t>(last),
                             c.note[static_cast<std::size_t>(last)][kSoprano], false, kBlack,
                             ShownPartner(c, last, kSoprano));
    ClearANoteRecord(c, last, kSoprano);
    SopranoChanged(session);
}

void MoveLastSopranoNote(Session& session, int semitones) {
    Composition& c = session.composition;
    const int last = LastSoprano(c);
    const int pitch =
        last == 0 ? 0 : c.note[static_cast<std::size_t>(last)][kSoprano].pitch + semitones;
    if (last == 0 || !IsCandidate(pitch)) {
        Beep(session);
        return;
    }
    session.Score().PlotNote(static_cast<std::int16_t>(last),
                             c.note[static_cast<std::size_t>(last)][kSoprano], false, kBlack,
                             ShownPartner(c, last, kSoprano));
    WriteSoprano(session, last, pitch);
}

}  // namespace discant
