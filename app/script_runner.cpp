#include "app/script_runner.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/application.h"
#include "app/composition_files.h"
#include "app/state_dump.h"
#include "app/window_registry.h"
#include "editing/score_click.h"

namespace discant {

namespace {

// The window the script names; the front one for kFrontmostWindow.
Window* WindowOf(Application& app, std::string_view name) {
    if (name == kFrontmostWindow) return app.toolkit.FrontWindow();
    const WindowEntry* entry = WindowNamedInScripts(name);
    return entry ? (app.*(entry->slot)).get() : nullptr;
}

// A control a person could reach: in a visible window, the frontmost first.
Control* VisibleControl(Application& app, ControlID id) {
    std::vector<Window*> candidates = {app.toolkit.FrontWindow()};
    for (const WindowEntry& entry : Windows()) candidates.push_back((app.*(entry.slot)).get());
    for (Window* window : candidates) {
        if (window == nullptr || !window->IsVisible()) continue;
        if (Control* control = window->FindControl(id)) return control;
    }
    return nullptr;
}

std::string ControlName(ControlID id) {
    return id.signature.String() + " " + std::to_string(id.id);
}

}  // namespace

std::variant<std::vector<ScriptAction>, ScriptError> LoadScript(const std::string& path) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) return ScriptError{0, "cannot read the script '" + path + "'"};
        std::ostringstream content;
        content << file.rdbuf();
        text = content.str();
    }
    return ParseScript(text);
}

void ScriptRunner::Start(Application& app) {
    app_ = &app;
    app.toolkit.Post([this] { Step(); });
}

void ScriptRunner::Step() {
    if (next_ >= actions_.size()) return;
    const ScriptAction& action = actions_[next_++];
    const std::string error = Perform(action);
    if (!error.empty()) {
        std::cerr << "discant: " << error << '\n';
        app_->exitStatus = 2;
        app_->toolkit.QuitApplicationEventLoop();
        return;
    }
    if (action.kind != ScriptAction::Kind::Quit) app_->toolkit.Post([this] { Step(); });
}

std::string ScriptRunner::Fail(const ScriptAction& action, const std::string& message) {
    return "script line " + std::to_string(action.line) + ": " + message;
}

std::string ScriptRunner::Perform(const ScriptAction& action) {
    using K = ScriptAction::Kind;
    Toolkit& toolkit = app_->toolkit;
    switch (action.kind) {
        case K::Command: {
            CommandEvent event;
            event.command = action.command;
            // A command that a menu item sends comes from that item, so its check mark follows.
            if (const auto item = toolkit.FindMenuItem(action.command)) {
                event.menu = item->first;
                event.menuItem = item->second;
            }
            if (action.window == kApplicationTarget) {
                app_->appHandler(event);
                return {};
            }
            Window* window = WindowOf(*app_, action.window);
            if (action.window != kFrontmostWindow && window == nullptr) {
                return Fail(action, "that window has not been made");
            }
            toolkit.SendCommand(window, event);
            return {};
        }
        case K::Text:
        case K::Value:
        case K::Click:
        case K::Arrow: {
            Control* control = VisibleControl(*app_, action.control);
            if (control == nullptr)
                return Fail(action, "no visible control " + ControlName(action.control));
            if (action.kind == K::Text) control->SetText(action.text);
            if (action.kind == K::Value) control->Choose(action.number);
            if (action.kind == K::Click) control->Click();
            if (action.kind == K::Arrow) control->Track(static_cast<std::int16_t>(action.number));
            return {};
        }
        case K::Score: {
            if (!app_->mainWindow || !app_->mainWindow->IsVisible())
                return Fail(action, "the main window is not shown");
            const ClickModifier modifier = action.text == "shift" ? ClickModifier::Shift
                                           : action.text == "alt" ? ClickModifier::Alt
                                                                  : ClickModifier::None;
            ClickScore(*app_, action.number, action.y, modifier);
            return {};
        }
        case K::Key: {
            const auto unit = static_cast<char16_t>(action.number);
            toolkit.SendKey(nullptr, KeyDownOf(unit));
            return {};
        }
        case K::Press: {
            const auto unit = static_cast<char16_t>(action.number);
            toolkit.QueueKeyDown(KeyDownOf(unit));
            return {};
        }
        case K::Screenshot: {
            Window* window = WindowOf(*app_, action.window);
            if (window == nullptr) return Fail(action, "that window has not been made");
            if (!window->SaveScreenshot(action.text))
                return Fail(action, "cannot write '" + action.text + "'");
            return {};
        }
        case K::State: {
            std::ofstream file(action.text);
            if (!(file << StateDump(*app_).dump(2) << '\n'))
                return Fail(action, "cannot write '" + action.text + "'");
            return {};
        }
        // As the dialogs' confirm: a refused file or a failed save beeps, and the script goes on.
        case K::Open:
            OpenCompositionFile(*app_, action.text);
            return {};
        case K::Save:
            SaveCompositionFile(*app_, action.text);
            return {};
        case K::Quit:
            toolkit.SendCommand(nullptr, {FourCC("quit")});
            return {};
    }
    return {};
}

}  // namespace discant
