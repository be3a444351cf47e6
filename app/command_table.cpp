#include "app/command_table.h"

#include <algorithm>

#include "app/about_window.h"
#include "app/application.h"
#include "app/composition_files.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/prefs_window.h"
#include "app/rules_window.h"
#include "editing/display_toggles.h"
#include "editing/main_window_handler.h"
#include "editing/main_window_playback.h"
#include "editing/main_window_score.h"
#include "editing/memory_slots.h"
#include "editing/note_stepping.h"
#include "editing/soprano_entry.h"
#include "editing/tutor_commands.h"
#include "storage/samples.h"

namespace discant {

namespace {

using App = Application;
using Event = const CommandEvent&;
constexpr CommandScope kMain = CommandScope::MainWindow;
constexpr CommandScope kApp = CommandScope::Application;

// Runs the action, which takes the app and, when it asks for it, the event; the command is taken.
template <auto Action>
OSStatus Taken(App& app, Event event) {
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

void LoadSample(App& app, const SampleCantus& sample) {
    if (!app.mainWindow || !app.mainWindow->IsVisible()) return;
    MainWindowScore score(app);
    ResetAll(app.composition, score);
    SetSampleCantus(app.composition, sample.records, score);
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

constexpr CommandEntry kCommands[] = {
    // The score's own.
    {"Add ", kMain, [](App& app, Event) { return AddNote(app); }},
    {"Del ", kMain, Taken<DeleteNote>},
    {"Oct+", kMain, [](App& app, Event) { return MoveLastNoteByOctave(app, +1), noErr; }},
    {"Oct-", kMain, [](App& app, Event) { return MoveLastNoteByOctave(app, -1), noErr; }},
    {"Mode", kMain, [](App& app, Event) { return TakeKeyMode(app); }},
    {"RSET", kMain, Taken<ResetPiece>},
    {"Conv", kMain, Taken<Solve>},
    {"drwr", kMain, Taken<ToggleToolDrawer>},
    {"Voic", kMain, [](App& app, Event) { return TakeEntryVoice(app); }},
    {"Chck", kMain, Taken<CheckSopranoOnScore>},
    {"Hint", kMain, Taken<ShowHint>},
    {"ChkW", kMain, Taken<ToggleCheckAsYouWrite>},
    // Reached from every window.
    {"play", kApp, [](App& app, Event) { return app.playComposition(), noErr; }},
    {"Auto", kApp, Taken<ToggleAutoPlay>},
    {"pref", kApp, Taken<ShowPrefsWindow>},
    {"Main", kApp, Taken<ShowMainWindow>},
    {"quit", kApp, [](App& app, Event) { return app.toolkit.QuitApplicationEventLoop(), noErr; }},
    {"open", kApp, [](App& app, Event) { return OpenComposition(app); }},
    {"save", kApp, Taken<SaveComposition>},
    {"help", kApp, Taken<ShowHelpWindow>},
    {"abou", kApp, Taken<ShowAboutWindow>},
    {"wtch", kApp, Taken<ToggleShowPartial>},
    {"intH", kApp,
     [](App& app, Event e) { return ToggleIntervalRow(app, e, kHarmonicRow), noErr; }},
    {"intM", kApp, [](App& app, Event e) { return ToggleIntervalRow(app, e, kMelodicRow), noErr; }},
    {"+stp", kApp, [](App& app, Event) { return StepLastNote(app, +1), noErr; }},
    {"-stp", kApp, [](App& app, Event) { return StepLastNote(app, -1), noErr; }},
    {"MemC", kApp, Taken<ClearMemorySlots>},
    {"Rule", kApp, Taken<ShowRulesWindow>},
    // The platform's standard edit and new-document commands: taken, so that no default
    // handling runs for them.
    {"clea", kApp, Nothing},
    {"copy", kApp, Nothing},
    {"cut ", kApp, Nothing},
    {"new ", kApp, Nothing},
    {"past", kApp, Nothing},
    {"redo", kApp, Nothing},
    {"sall", kApp, Nothing},
    {"undo", kApp, Nothing},
};

}  // namespace

std::span<const CommandEntry> Commands() {
    return kCommands;
}

OSStatus RunCommand(Application& app, const CommandEvent& event, CommandScope scope) {
    if (scope == kApp) {
        if (const SampleCantus* sample = FindSample(event.command.String())) {
            LoadSample(app, *sample);
            return noErr;
        }
    }
    const auto it = std::ranges::find_if(kCommands, [&](const CommandEntry& entry) {
        return entry.code == event.command && entry.scope == scope;
    });
    return it == std::end(kCommands) ? eventNotHandledErr : it->run(app, event);
}

}  // namespace discant
