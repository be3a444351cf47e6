#include "editing/main_window_handler.h"

#include "editing/entry_field.h"
#include "editing/main_window_playback.h"
#include "editing/main_window_score.h"
#include "editing/soprano_entry.h"
#include "editing/tutor_commands.h"
#include "editing/typed_note.h"
#include "engine/solve.h"
#include "model/spelling.h"
#include "view/score_layout.h"

namespace discant {

namespace {

constexpr std::string_view noSolutionFoundMessage = "No Solution Found";

constexpr char16_t kBackspace = 8;
constexpr char16_t kSpace = 32;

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
    Composition& c = session.composition;
    if (c.playHead > 15) {
        session.toolkit.SysBeep(30);
        return noErr;
    }
    Control* field = EntryField(*session.mainWindow);
    if (field == nullptr) return controlNotFoundErr;

    ScoreView score = session.Score();
    const std::optional<TypedNote> typed = ParseTypedNote(field->Text());
    if (!typed) {
        session.toolkit.SysBeep(30);
        score.PlotNextEntryMarker(c.playHead, static_cast<std::int16_t>(c.playHead - 1));
        return noErr;
    }
    if (typed->badThirdCharacter) session.toolkit.SysBeep(30);

    // The typed letter and sign stay: the pitch is not spelled again. The reserved fields keep
    // what they held.
    NoteRecord& record = c.note[static_cast<std::size_t>(c.playHead)][kCantus];
    record.name = typed->name;
    record.pitch = typed->pitch;
    record.accidental = typed->accidental;
    record.filled = 1;
    record.octave = typed->octave;
    record.ledgerLines = GetLegerLines(record.pitch, record.ledgerShift);
    record.voice = kCantus;

    score.PlotNote(c.playHead, record, true, kBlack, ShownPartner(c, c.playHead, kCantus));
    field->SetText("");
    ++c.playHead;
    score.PlotNextEntryMarker(c.playHead, static_cast<std::int16_t>(c.playHead - 1));
    return noErr;
}

void DeleteNote(Session& session) {
    if (EnteringSoprano(session)) return DeleteSopranoNote(session);
    Composition& c = session.composition;
    if (c.playHead <= 1) {
        session.toolkit.SysBeep(30);
        return;
    }
    ScoreView score = session.Score();
    score.PlotNextEntryMarker(static_cast<std::int16_t>(c.playHead - 1), c.playHead);
    --c.playHead;
    // The record keeps its data until a note is typed over it.
    score.PlotNote(c.playHead, c.note[static_cast<std::size_t>(c.playHead)][kCantus], false, kBlack,
                   ShownPartner(c, c.playHead, kCantus));
}

void MoveLastNoteByOctave(Session& session, int direction) {
    if (EnteringSoprano(session)) return MoveLastSopranoNote(session, 12 * direction);
    Composition& c = session.composition;
    if (c.playHead <= 1) return;
    const auto last = static_cast<std::int16_t>(c.playHead - 1);
    NoteRecord& record = c.note[static_cast<std::size_t>(last)][kCantus];
    if (direction > 0 && record.pitch > 67) return;
    if (direction < 0 && record.pitch <= 45) return;

    ScoreView score = session.Score();
    const NoteRecord* partner = ShownPartner(c, last, kCantus);
    score.PlotNote(last, record, false, kBlack, partner);
    record.pitch = static_cast<std::int16_t>(record.pitch + 12 * direction);
    // Name and sign stay, so a typed flat A keeps the octave number of its natural letter.
    record.octave = DrawnOctave(record.pitch, record.accidental);
    record.ledgerLines = GetLegerLines(record.pitch, record.ledgerShift);
    score.PlotNote(last, record, true, kBlack, partner);
}

OSStatus TakeKeyMode(Session& session) {
    Control* mode = session.mainWindow->FindControl(ModeCtrlID);
    if (mode == nullptr) return controlNotFoundErr;
    session.composition.keyModeNumber = static_cast<std::int16_t>(mode->Value() - 1);
    return noErr;
}

void ResetPiece(Session& session) {
    MainWindowScore score(session);
    ResetAll(session.composition, score);
}

void ToggleToolDrawer(Session& session) {
    if (session.drawerWindow) session.toolkit.ToggleDrawer(*session.drawerWindow);
}

void Solve(Session& session) {
    session.playback.Stop();  // the piece it plays is about to change
    MainWindowScore score(session);
    const bool shown =
        SolveCantus(session.composition, session.rules.rulebook, session.rules.kRulesCheckBox,
                    session.display.showPartial, session.random, score);
    if (!shown) {
        session.toolkit.SysBeep(30);
        session.Score().Message(noSolutionFoundMessage);
    }
    TellSolveOutcome(session, shown);
}

}  // namespace discant
