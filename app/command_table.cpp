/*
 * Maps four-character command codes to functions and runs them. RunCommand gets an event with its
 * scope, tries the samples first in the application scope, then seeks a table row matching both
 * code and scope, and runs it inside a PieceChange unless the row opts out. The adapters before
 * the table give functions of different shapes the one signature a row needs. FindCommand and
 * DialogRefusal answer questions about a command without running it.
 */
#include "app/command_table.h"

#include <algorithm>

#include "app/about_window.h"
#include "app/application.h"
#include "app/composition_files.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/musicxml_import.h"
#include "app/option_settings.h"
#include "app/prefs_window.h"
#include "app/rules_window.h"
#include "app/score_export.h"
#include "app/unsaved_changes.h"
#include "editing/counterpoint_place.h"
#include "editing/display_toggles.h"
#include "editing/line_draw_choice.h"
#include "editing/main_window_handler.h"
#include "editing/main_window_playback.h"
#include "editing/main_window_score.h"
#include "editing/memory_slots.h"
#include "editing/note_stepping.h"
#include "editing/piece_changes.h"
#include "editing/refusal.h"
#include "editing/soprano_entry.h"
#include "editing/species_choice.h"
#include "editing/tutor_commands.h"
#include "storage/samples.h"

namespace discant {

namespace {

using App = Application;
using Event = const CommandEvent&;
constexpr CommandScope kMain = CommandScope::MainWindow;
constexpr CommandScope kApp = CommandScope::Application;
constexpr CommandScope kRules = CommandScope::RulesWindow;

// Runs the action, which takes the app and, when it asks for it, the event; the command is taken.
template <auto Action>
OSStatus Taken(App& app, Event event) {
    // An action callable with both arguments gets the event. Its result is dropped, so an action
    // whose status must reach the caller needs another adapter, as "Add " and "Voic" have.
    if constexpr (requires { Action(app, event); }) {
        Action(app, event);
    } else {
        Action(app);
    }
    return noErr;
}

OSStatus Nothing(App&, Event) {
    return noErr;
}

// Runs the option's action, then remembers the options for the next run.
template <auto Action>
OSStatus Option(App& app, Event event) {
    Taken<Action>(app, event);
    // Runs whatever the action's outcome, since Taken drops the status; TakeKeyModeOption
    // remembers the options only after noErr.
    RememberOptions(app);
    return noErr;
}

// A template argument cannot carry the extra row argument, so this wrapper fixes it.
void ToggleHarmonicRow(App& app, Event event) {
    ToggleIntervalRow(app, event, kHarmonicRow);
}
void ToggleMelodicRow(App& app, Event event) {
    ToggleIntervalRow(app, event, kMelodicRow);
}

OSStatus OpenAfterAsking(App& app, Event) {
    // A false answer ends the command before playback stops or a dialog opens, and noErr still
    // marks it as taken. Past this point playback stays stopped even if the dialog is cancelled.
    if (!SettleUnsavedChanges(app, "opening another piece")) return noErr;
    app.playback.Stop();
    return OpenComposition(app);
}

void LoadSample(App& app, const SampleCantus& sample) {
    if (!app.mainWindow || !app.mainWindow->IsVisible()) return;
    // The reset and the new cantus go into a copy, so app.piece is untouched until ShowLoadedPiece
    // gets the finished piece.
    Piece loaded = app.piece;
    ResetAll(loaded);
    SetSampleCantus(loaded, sample.records);
    ShowLoadedPiece(app, loaded);
}

void ShowMainWindow(App& app) {
    if (!app.mainWindow || !app.mainWindow->IsVisible()) {
        // Built again as at start-up; the composition stays, but its notes are not drawn again.
        CreateMainWindow(app);
        if (!app.mainWindow) return;
        ScoreView score = app.Score();
        score.DrawGrandStaff();
        score.DrawClefs();
    }
    app.mainWindow->Show();
    app.mainWindow->Select();
}

// The score larger or smaller by a step, between half and four times its actual size.
template <int Direction>
void Zoom(App& app) {
    constexpr double kStep = 1.25, kLeast = 0.5, kMost = 4;
    if (!app.mainWindow) return;
    const double now = app.mainWindow->Zoom();
    // Direction 0 goes back to 1. From 1, zooming in gives 1.25, 1.5625 and so on to about 3.81;
    // the next step, about 4.77, is cut to 4. One more gives 5, cut to 4 again, which equals the
    // present zoom and so beeps.
    double next = Direction > 0 ? now * kStep : Direction < 0 ? now / kStep : 1;
    next = std::clamp(next, kLeast, kMost);
    if (next == now && Direction != 0) Beep(app);
    app.mainWindow->SetZoom(next);
}

OSStatus TakeKeyModeOption(App& app, Event) {
    const OSStatus status = TakeKeyMode(app);
    if (status == noErr) RememberOptions(app);
    return status;
}

// A row that stops after its action is recorded for undo and has no dialog, so a command that must
// not be recorded has to say false. Shorter codes are padded with spaces to four characters. Keep
// each code to one row, because FindCommand ignores the scope and returns the first match.
constexpr CommandEntry kCommands[] = {
    // The score's own.
    {"Add ", kMain, [](App& app, Event) { return AddNote(app); }},
    {"Del ", kMain, Taken<DeleteNote>},
    {"Oct+", kMain, [](App& app, Event) { return MoveLastNoteByOctave(app, +1), noErr; }},
    {"Oct-", kMain, [](App& app, Event) { return MoveLastNoteByOctave(app, -1), noErr; }},
    {"Mode", kMain, TakeKeyModeOption},
    {"RSET", kMain, Taken<ResetPiece>},
    {"Conv", kMain, Taken<Solve>},
    {"drwr", kMain, Taken<ToggleToolDrawer>},
    {"Voic", kMain, [](App& app, Event) { return TakeEntryVoice(app); }},
    {"Plac", kMain, [](App& app, Event) { return TakeCounterpointPlace(app); }},
    {"Spcs", kMain, [](App& app, Event) { return TakeSpecies(app); }},
    {"Sols", kMain, Option<TakeLineDraw>},
    {"Chck", kMain, Taken<CheckSopranoOnScore>},
    {"Hint", kMain, Taken<ShowHint>},
    {"ChkW", kMain, Taken<ToggleCheckAsYouWrite>},
    {"Line", kMain, Taken<ChooseFaultInPane>},
    // Reached from every window.
    {"play", kApp, Taken<PlayOrStop>},
    {"Auto", kApp, Option<ToggleAutoPlay>},
    {"pref", kApp, Taken<ShowPrefsWindow>},
    {"Main", kApp, Taken<ShowMainWindow>},
    {"quit", kApp, Taken<QuitAfterAsking>},
    {"open", kApp, OpenAfterAsking, true, FileDialog::Always, "open FILE"},
    {"save", kApp, Taken<SaveComposition>, true, FileDialog::WithoutFile, "save FILE"},
    {"sava", kApp, Taken<SaveCompositionAs>, true, FileDialog::Always, "save FILE"},
    {"expo", kApp, Taken<ExportScore>, true, FileDialog::Always},
    {"impo", kApp, Taken<ImportMusicXmlScore>, true, FileDialog::Always, "open FILE"},
    {"help", kApp, Taken<ShowHelpWindow>},
    {"abou", kApp, Taken<ShowAboutWindow>},
    {"wtch", kApp, Option<ToggleShowPartial>},
    {"intH", kApp, Option<ToggleHarmonicRow>},
    {"intM", kApp, Option<ToggleMelodicRow>},
    {"+stp", kApp, [](App& app, Event) { return StepLastNote(app, +1), noErr; }},
    {"-stp", kApp, [](App& app, Event) { return StepLastNote(app, -1), noErr; }},
    {"MemC", kApp, Taken<ClearMemorySlots>},
    {"Rule", kApp, Taken<ShowRulesWindow>},
    {"zmIn", kApp, Taken<Zoom<+1>>},
    {"zmOu", kApp, Taken<Zoom<-1>>},
    {"zm1 ", kApp, Taken<Zoom<0>>},
    {"Gstf", kApp, Taken<ToggleGrandStaff>},
    {"undo", kApp, Taken<UndoChange>, false},
    {"redo", kApp, Taken<RedoChange>, false},
    // The rules window's buttons and pop-up: they change the rules, not the piece.
    {"SetA", kRules, Taken<TickAllRules>, false},
    {"ClrA", kRules, Taken<ClearAllRules>, false},
    {"Rbok", kRules, Taken<ShowChosenRulebook>, false},
    {"Dflt", kRules, Taken<PutDefaultRulesInForce>, false},
    {"Strc", kRules, Taken<PutStrictRulesInForce>, false},
    {"ok  ", kRules, Taken<ConfirmRules>, false},
    {"not!", kRules, Taken<CancelRules>, false},
    // The platform's other standard edit and new-document commands: taken, so that no default
    // handling runs for them.
    {"clea", kApp, Nothing},
    {"copy", kApp, Nothing},
    {"cut ", kApp, Nothing},
    {"new ", kApp, Nothing},
    {"past", kApp, Nothing},
    {"sall", kApp, Nothing},
};

}  // namespace

std::span<const CommandEntry> Commands() {
    return kCommands;
}

const CommandEntry* FindCommand(FourCC code) {
    const auto it = std::ranges::find(kCommands, code, &CommandEntry::code);
    return it == std::end(kCommands) ? nullptr : &*it;
}

std::string DialogRefusal(const CommandEntry& entry, bool pieceHasFile) {
    const bool asks = entry.dialog == FileDialog::Always ||
                      (entry.dialog == FileDialog::WithoutFile && !pieceHasFile);
    if (!asks) return {};
    std::string message = "command " + entry.code.String() + " asks for a file in a dialog";
    // For "save" on a piece without a file the message goes on "while the piece has no file; a
    // script names the file: save FILE". "expo" has no script action, so its message ends at the
    // dialog.
    if (entry.dialog == FileDialog::WithoutFile) message += " while the piece has no file";
    if (!entry.scriptInstead.empty())
        message += "; a script names the file: " + std::string(entry.scriptInstead);
    return message;
}

OSStatus RunCommand(Application& app, const CommandEvent& event, CommandScope scope) {
    if (scope == kApp) {
        // Samples come before the table, so a sample sharing a row's code would hide that row. The
        // command counts as taken even when LoadSample returns early for want of a visible main
        // window.
        if (const SampleCantus* sample = FindSample(event.command.String())) {
            PieceChange change(app);
            LoadSample(app, *sample);
            return noErr;
        }
    }
    // "Add " sent with the application scope finds no row here, although FindCommand would return
    // its entry.
    const auto it = std::ranges::find_if(kCommands, [&](const CommandEntry& entry) {
        return entry.code == event.command && entry.scope == scope;
    });
    if (it == std::end(kCommands)) return eventNotHandledErr;
    if (!it->recorded) return it->run(app, event);
    // Stays alive until run has returned, so it spans the whole command.
    PieceChange change(app);
    return it->run(app, event);
}

}  // namespace discant
