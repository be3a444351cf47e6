#include "app/app_event_handler.h"

#include <algorithm>
#include <array>

#include "app/about_window.h"
#include "app/application.h"
#include "app/composition_files.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/prefs_window.h"
#include "app/rules_window.h"
#include "app/score_export.h"
#include "editing/display_toggles.h"
#include "editing/main_window_playback.h"
#include "editing/main_window_score.h"
#include "editing/memory_slots.h"
#include "editing/note_stepping.h"
#include "storage/samples.h"

namespace discant {

namespace {

constexpr char16_t kEscape = 27;
constexpr char16_t kCloseWindowKey = u'w';

// The platform's standard edit and new-document commands: claimed so that no default handling
// runs for them.
constexpr std::array<FourCC, 8> kIgnoredCommands = {"clea", "copy", "cut ", "new ",
                                                    "past", "redo", "sall", "undo"};

bool Shown(const std::shared_ptr<Window>& window) {
    return window && window->IsVisible();
}

}  // namespace

OSStatus MyAppEventHandler::operator()(const CommandEvent& event) {
    status = noErr;
    const FourCC command = event.command;
    if (FindSample(command.String()) != nullptr) {
        LoadSample(command.String());
    } else if (command == FourCC("play")) {
        app_.playComposition();
    } else if (command == FourCC("Auto")) {
        ToggleAutoPlay(app_, event);
    } else if (command == FourCC("pref")) {
        ShowPrefsWindow(app_);
    } else if (command == FourCC("Main")) {
        ShowMainWindow();
    } else if (command == FourCC("quit")) {
        app_.toolkit.QuitApplicationEventLoop();
    } else if (command == FourCC("open")) {
        status = OpenComposition(app_);
    } else if (command == FourCC("save")) {
        SaveComposition(app_);
    } else if (command == FourCC("expo")) {
        ExportScore(app_);
    } else if (command == FourCC("help")) {
        ShowHelpWindow(app_);
    } else if (command == FourCC("abou")) {
        ShowAboutWindow(app_);
    } else if (command == FourCC("wtch")) {
        ToggleShowPartial(app_, event);
    } else if (command == FourCC("intH")) {
        ToggleIntervalRow(app_, event, kHarmonicRow);
    } else if (command == FourCC("intM")) {
        ToggleIntervalRow(app_, event, kMelodicRow);
    } else if (command == FourCC("+stp")) {
        StepLastNote(app_, +1);
    } else if (command == FourCC("-stp")) {
        StepLastNote(app_, -1);
    } else if (command == FourCC("MemC")) {
        ClearMemorySlots(app_);
    } else if (command == FourCC("Rule")) {
        ShowRulesWindow(app_);
    } else if (std::ranges::find(kIgnoredCommands, command) == kIgnoredCommands.end()) {
        status = eventNotHandledErr;
    }
    return status;
}

OSStatus MyAppEventHandler::operator()(const KeyEvent& event) {
    status = noErr;
    if (event.character == kEscape) {
        // Taken, so that nothing else acts on it.
    } else if (event.character == kCloseWindowKey) {
        HideFrontWindow();
    } else {
        status = eventNotHandledErr;
    }
    return status;
}

void MyAppEventHandler::LoadSample(std::string_view command) {
    if (!Shown(app_.mainWindow)) return;
    MainWindowScore score(app_);
    ResetAll(app_.composition, score);
    SetSampleCantus(app_.composition, FindSample(command)->records, score);
}

void MyAppEventHandler::ShowMainWindow() {
    if (!Shown(app_.mainWindow)) {
        // Built again as at start-up; the composition stays, but its notes are not drawn again.
        CreateMainWindow(app_);
        if (!app_.mainWindow) return;
        ScoreView score = app_.Score();
        score.DrawGrandStaff();
        score.DrawClefs();
    }
    app_.mainWindow->Show();
    app_.mainWindow->Select();
}

void MyAppEventHandler::HideFrontWindow() {
    Window* front = app_.toolkit.FrontWindow();
    if (front == nullptr) return;
    // Hiding the last window of ours would leave a program that nobody can see or reach.
    const std::shared_ptr<Window>* ours[] = {&app_.mainWindow, &app_.rulesWindow, &app_.prefsWindow,
                                             &app_.helpWindow, &app_.aboutWindow};
    const bool anotherStaysShown = std::ranges::any_of(
        ours, [front](const auto* window) { return Shown(*window) && window->get() != front; });
    if (!anotherStaysShown) {
        app_.toolkit.SysBeep(30);
        return;
    }
    front->Hide();
}

}  // namespace discant
