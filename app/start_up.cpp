#include "app/start_up.h"

#include <ctime>
#include <iostream>
#include <optional>

#include "app/application.h"
#include "app/file_kinds.h"
#include "app/main_window.h"
#include "app/option_settings.h"
#include "app/rules_defaults.h"
#include "app/script_runner.h"
#include "app/sound_output.h"
#include "app/unsaved_changes.h"
#include "app/window_registry.h"
#include "playback/file_synth.h"
#include "playback/wav_output.h"
#include "storage/file_checks.h"
#include "storage/preferences.h"
#include "storage/rule_preferences.h"

namespace discant {

namespace {

// Before the main window is made: startupTools decides whether its drawer opens.
void ReadStoredPreferences(Application& app) {
    app.settings = LoadPreferences(app.preferences);
}

void CreateRulesWindow(Application& app) {
    // Made once and kept for the whole run; no other handler is needed for closing or for
    // clicks (a box's click arrives as its command).
    if (!MakeWindow(app, "RulesWindow")) return;
    BuildRuleBoxes(*app.rulesWindow);
    // Without a rules window no default rule is put in force.
    for (Rulebook book : kRulebooks) app.rules.Kept(book) = DefaultSwitches(book);
    setDefaultRulesControls(app);
    if (LoadRuleChoice(app.preferences, app.rules)) reflectCheckboxState(app);
    app.keepRules = [&app] { SaveRuleChoice(app.preferences, app.rules); };
}

}  // namespace

void StartUp(Application& app, const LaunchOptions& options) {
    const auto startTime = static_cast<unsigned>(std::time(nullptr));
    ReadStoredPreferences(app);
    app.toolkit.SetMenuBarFromNib("MenuBar");
    CreateMainWindow(app);
    if (app.mainWindow) {
        ScoreView score = app.Score();
        score.DrawGrandStaff();
        score.DrawClefs();
    }
    CreateRulesWindow(app);
    RestoreOptions(app);
    app.toolkit.InstallQuitRequestHandler([&app] { return SettleUnsavedChanges(app, "closing"); });
    app.random.Seed(options.seed.value_or(startTime));
    app.toolkit.InstallApplicationCommandHandler(
        [&app](const CommandEvent& e) { return app.appHandler(e); });
    app.toolkit.InstallApplicationKeyHandler(
        [&app](const KeyEvent& e) { return app.appHandler(e); });
}

int RunDiscant(Toolkit& toolkit, const LaunchOptions& options) {
    // Playback would write over it at the first play: a composition, the script, a device.
    if (!options.audioOut.empty()) {
        std::optional<std::string> refused = WavOutputRefusal(options.audioOut);
        if (!refused && SameFile(options.audioOut, options.script)) refused = "it is the script";
        if (refused) {
            std::cerr << "discant: --audio-out: " << *refused << '\n';
            return 2;
        }
    }
    // A script that cannot be read stops the program before anything is shown.
    std::optional<ScriptRunner> script;
    if (!options.script.empty()) {
        auto loaded = LoadScript(options.script);
        if (const auto* error = std::get_if<ScriptError>(&loaded)) {
            std::cerr << "discant: " << error->message << '\n';
            return 2;
        }
        script.emplace(std::move(std::get<std::vector<ScriptAction>>(loaded)), options.stay);
    }
    Application app(toolkit, options.preferences);
    ProgramSound sound = ProgramSynth(toolkit, options.audioOut, &app.soundFailure);
    app.openSynth = sound.open;
    StartUp(app, options);
    if (!options.file.empty()) OpenFileByKind(app, options.file);
    if (script) script->Start(app);
    if (options.afterStartUp) options.afterStartUp(app);
    toolkit.RunApplicationEventLoop();
    app.playback.Stop();
    if (const std::optional<std::string> unwritten = sound.finish()) {
        std::cerr << "discant: --audio-out: " << *unwritten << '\n';
        return 2;
    }
    return app.exitStatus;
}

}  // namespace discant
