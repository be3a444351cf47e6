#include "editing/main_window_handler.h"

#include "editing/entry_field.h"
#include "editing/main_window_score.h"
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

OSStatus MainWindowCommandHandler::operator()(const CommandEvent& event) {
    status = noErr;
    const FourCC command = event.command;
    if (command == FourCC("Add ")) {
        status = AddNote();
    } else if (command == FourCC("Del ")) {
        DeleteNote();
    } else if (command == FourCC("Oct+")) {
        MoveLastNoteByOctave(+1);
    } else if (command == FourCC("Oct-")) {
        MoveLastNoteByOctave(-1);
    } else if (command == FourCC("Mode")) {
        status = TakeKeyMode();
    } else if (command == FourCC("RSET")) {
        MainWindowScore score(session_);
        ResetAll(session_.composition, score);
    } else if (command == FourCC("Conv")) {
        Solve();
    } else if (command == FourCC("drwr")) {
        if (session_.drawerWindow) session_.toolkit.ToggleDrawer(*session_.drawerWindow);
    } else if (command == FourCC("help")) {
        if (session_.showHelp) session_.showHelp();
    } else {
        status = eventNotHandledErr;
    }
    return status;
}

OSStatus MainWindowCommandHandler::operator()(const KeyEvent& event) {
    status = noErr;
    if (event.character == kBackspace) {
        DeleteNote();
    } else if (event.character == kSpace) {
        if (session_.playComposition) session_.playComposition();
    } else {
        status = eventNotHandledErr;
    }
    return status;
}

OSStatus MainWindowCommandHandler::AddNote() {
    Composition& c = session_.composition;
    if (c.playHead > 15) {
        session_.toolkit.SysBeep(30);
        return noErr;
    }
    Control* field = EntryField(*session_.mainWindow);
    if (field == nullptr) return controlNotFoundErr;

    ScoreView score = session_.Score();
    const std::optional<TypedNote> typed = ParseTypedNote(field->Text());
    if (!typed) {
        session_.toolkit.SysBeep(30);
        score.PlotNextEntryMarker(c.playHead, static_cast<std::int16_t>(c.playHead - 1));
        return noErr;
    }
    if (typed->badThirdCharacter) session_.toolkit.SysBeep(30);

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

    score.PlotNote(c.playHead, record, true);
    field->SetText("");
    ++c.playHead;
    score.PlotNextEntryMarker(c.playHead, static_cast<std::int16_t>(c.playHead - 1));
    return noErr;
}

void MainWindowCommandHandler::DeleteNote() {
    Composition& c = session_.composition;
    if (c.playHead <= 1) {
        session_.toolkit.SysBeep(30);
        return;
    }
    ScoreView score = session_.Score();
    score.PlotNextEntryMarker(static_cast<std::int16_t>(c.playHead - 1), c.playHead);
    --c.playHead;
    // The record keeps its data until a note is typed over it.
    score.PlotNote(c.playHead, c.note[static_cast<std::size_t>(c.playHead)][kCantus], false);
}

void MainWindowCommandHandler::MoveLastNoteByOctave(int direction) {
    Composition& c = session_.composition;
    if (c.playHead <= 1) return;
    const auto last = static_cast<std::int16_t>(c.playHead - 1);
    NoteRecord& record = c.note[static_cast<std::size_t>(last)][kCantus];
    if (direction > 0 && record.pitch > 67) return;
    if (direction < 0 && record.pitch <= 45) return;

    ScoreView score = session_.Score();
    score.PlotNote(last, record, false);
    record.pitch = static_cast<std::int16_t>(record.pitch + 12 * direction);
    // Name and sign stay, so a typed flat A keeps the octave number of its natural letter.
    record.octave = DrawnOctave(record.pitch, record.accidental);
    record.ledgerLines = GetLegerLines(record.pitch, record.ledgerShift);
    score.PlotNote(last, record, true);
}

OSStatus MainWindowCommandHandler::TakeKeyMode() {
    Control* mode = session_.mainWindow->FindControl(ModeCtrlID);
    if (mode == nullptr) return controlNotFoundErr;
    session_.composition.keyModeNumber = static_cast<std::int16_t>(mode->Value() - 1);
    return noErr;
}

void MainWindowCommandHandler::Solve() {
    MainWindowScore score(session_);
    const bool shown =
        SolveCantus(session_.composition, session_.rules.rulebook, session_.rules.kRulesCheckBox,
                    session_.display.showPartial, session_.random, score);
    if (!shown) {
        session_.toolkit.SysBeep(30);
        session_.Score().Message(noSolutionFoundMessage);
    }
}

}  // namespace discant
