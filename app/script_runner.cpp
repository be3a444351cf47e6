/*
 * Loads an automation script and carries it out inside the running program. LoadScript reads a
 * bounded amount of text and hands it to ParseScript. Start posts the first Step to the event
 * loop; each Step does one action through Perform and then posts the next Step, or sets a timer
 * for it after a wait, so the program's own events get their turn in between. Perform returns an
 * empty string for success; any other string is printed, sets exit status 2 and ends the loop.
 */
#include "app/script_runner.h"

#include "app/command_table.h"

#include <algorithm>
#include <iostream>

#include "app/application.h"
#include "app/command_table.h"
#include "app/composition_files.h"
#include "app/file_kinds.h"
#include "app/state_dump.h"
#include "app/window_registry.h"
#include "editing/piece_changes.h"
#include "editing/score_click.h"
#include "editing/tutor_work.h"
#include "storage/file_checks.h"
#include "storage/replacing_file.h"

namespace discant {

namespace {

// The window the script names; the front one for kFrontmostWindow.
Window* WindowOf(Application& app, std::string_view name) {
    if (name == kFrontmostWindow) return app.toolkit.FrontWindow();
    const WindowEntry* entry = WindowNamedInScripts(name);
    // slot points to the member of Application that owns the window. It is empty until the window
    // is made, so null means either an unknown name or a window not made yet.
    return entry ? (app.*(entry->slot)).get() : nullptr;
}

// A control a person could reach: in a visible window, the frontmost first.
Control* VisibleControl(Application& app, ControlID id) {
    // The front window may come up again among the registry's windows; a second search of it finds
    // nothing new, so duplicates are not removed.
    std::vector<Window*> candidates = {app.toolkit.FrontWindow()};
    for (const WindowEntry& entry : Windows()) candidates.push_back((app.*(entry.slot)).get());
    for (Window* window : candidates) {
        if (window == nullptr || !window->IsVisible()) continue;
        if (Control* control = window->FindControl(id)) return control;
    }
    return nullptr;
}

// Gives the form the script uses, such as "abcd 5", so that the message can be matched with the
// line.
std::string ControlName(ControlID id) {
    return id.signature.String() + " " + std::to_string(id.id);
}

}  // namespace

std::variant<std::vector<ScriptAction>, ScriptError> LoadScript(const std::string& path) {
    // One byte more than a script may have, so that a longer one shows.
    std::string text;
    if (path == "-") {
        std::vector<char> chunk(65536);
        while (text.size() <= kLongestScript &&
               std::cin.read(chunk.data(), std::streamsize(chunk.size())))
            text.append(chunk.data(), chunk.size());
        // The read that meets the end of input fails but may still have delivered part of a block,
        // which gcount tells. If the loop stopped on the length instead, the last block is added
        // twice, but the text is then over the limit and is refused below.
        text.append(chunk.data(), static_cast<std::size_t>(std::cin.gcount()));
    } else {
        const auto head = ReadFileHead(path, kLongestScript + 1);
        if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&head)) {
            text.assign(bytes->begin(), bytes->end());
        } else if (std::get<Unreadable>(head) == Unreadable::Folder) {
            return ScriptError{0, "the script '" + path + "' is a folder"};
        } else if (std::get<Unreadable>(head) == Unreadable::NotAFile) {
            return ScriptError{
                0, "the script '" + path + "' is not a regular file (a stream is read as '-')"};
        } else {
            return ScriptError{0, "cannot read the script '" + path + "'"};
        }
    }
    if (text.size() > kLongestScript)
        return ScriptError{
            0, "the script is longer than " + std::to_string(kLongestScript) + " bytes"};
    const auto breaks = std::ranges::count(text, '\n');
    // A last line without a newline counts too: "a\nb" and "a\nb\n" both have two lines, and an
    // empty text has none. Blank and comment lines are included.
    const auto lines = static_cast<std::size_t>(breaks) + (!text.empty() && text.back() != '\n');
    if (lines > kMostScriptLines)
        return ScriptError{
            0, "the script has more than " + std::to_string(kMostScriptLines) + " lines"};
    // The actions own their texts, so they stay valid after this local text is gone.
    return ParseScript(text);
}

void ScriptRunner::Start(Application& app) {
    app_ = &app;
    app.scriptRunning = true;
    // Posted rather than called, so the first action runs from the event loop like those after it.
    app.toolkit.Post([this] { Step(); });
}

void ScriptRunner::Step() {
    // An answer worked out off the window's thread is awaited: a script runs the same every time.
    FinishTutorWork(*app_);
    if (next_ >= actions_.size()) {
        // Left running, an offscreen program would wait for ever; like the script's own quit,
        // this asks nothing.
        if (!stay_) {
            app_->playback.Stop();
            app_->toolkit.QuitApplicationEventLoop();
        }
        return;
    }
    // next_ moves on before the action is done, so the Step posted below finds the following one.
    // actions_ does not change during the run, which keeps the reference valid.
    const ScriptAction& action = actions_[next_++];
    const std::string error = Perform(action);
    if (!error.empty()) {
        std::cerr << "discant: " << error << '\n';
        // RunDiscant returns this status. An error ends the program even with stay_, and the
        // remaining actions are not done.
        app_->exitStatus = 2;
        app_->toolkit.QuitApplicationEventLoop();
        return;
    }
    // Perform has already ended the loop, so no further step is posted.
    if (action.kind == ScriptAction::Kind::Quit) return;
    if (action.kind == ScriptAction::Kind::Wait) {
        // ParseWait holds the number between 0 and 3600000, so the cast keeps its value.
        app_->toolkit.StartTimer(static_cast<std::uint32_t>(action.number), [this] { Step(); });
    } else {
        app_->toolkit.Post([this] { Step(); });
    }
}

std::string ScriptRunner::Fail(const ScriptAction& action, const std::string& message) {
    // Builds the same prefix as the parser's errors, so both kinds of failure read alike.
    return "script line " + std::to_string(action.line) + ": " + message;
}

std::string ScriptRunner::WriteOutput(const ScriptAction& action,
                                      std::span<const std::uint8_t> bytes) {
    const std::error_code error = WriteWholeFile(action.text, bytes);
    if (!error) return {};
    return Fail(action, "cannot write '" + action.text + "': " + WriteFailureWords(error));
}

std::string ScriptRunner::Perform(const ScriptAction& action) {
    using K = ScriptAction::Kind;
    Toolkit& toolkit = app_->toolkit;
    switch (action.kind) {
        case K::Command: {
            if (const CommandEntry* entry = FindCommand(action.command)) {
                // The parser asked the same with true, as if the composition had a file. Only now
                // is it known whether it has one, so a command accepted there can still be refused
                // here.
                const std::string refusal = DialogRefusal(*entry, !app_->filePath.empty());
                if (!refusal.empty()) return Fail(action, refusal);
            }
            CommandEvent event;
            event.command = action.command;
            // A command that a menu item sends comes from that item, so its check mark follows.
            if (const auto item = toolkit.FindMenuItem(action.command)) {
                event.menu = item->first;
                event.menuItem = item->second;
            }
            // Goes straight to the application's handler, past all windows.
            if (action.window == kApplicationTarget) {
                app_->appHandler(event);
                return {};
            }
            Window* window = WindowOf(*app_, action.window);
            // Only a named window that is missing is an error. Without a front window the command
            // is still sent, with a null window.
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
            // Looked up when the action runs, so a control in a window shown by an earlier action
            // is found.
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
            // Made before the click and destroyed at the end of the block, so it spans the whole
            // change.
            PieceChange change(*app_);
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
            // Queued for later, where Key sends its event at once.
            toolkit.QueueKeyDown(KeyDownOf(unit));
            return {};
        }
        case K::Screenshot: {
            Window* window = WindowOf(*app_, action.window);
            if (window == nullptr) return Fail(action, "that window has not been made");
            const std::optional<std::vector<std::uint8_t>> png = window->Screenshot();
            // The window exists but gave no picture, which is reported apart from a window that
            // was never made.
            if (!png) return Fail(action, "that window shows nothing to take");
            return WriteOutput(action, *png);
        }
        case K::State: {
            // A path or a name from a file may be any bytes; the dump shows them as UTF-8.
            const std::string text =
                StateDump(*app_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
                '\n';
            return WriteOutput(action,
                               {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        }
        // As the dialogs' confirm: a refused file or a failed save beeps, and the script goes on.
        case K::Open:
            OpenFileByKind(*app_, action.text);
            return {};
        case K::Save:
            SaveCompositionFile(*app_, action.text);
            return {};
        case K::Wait:  // the waiting is the next step's timer
            return {};
        case K::Answer:
            // Kept in script order, so an answer has to come before the action that raises its
            // question.
            app_->scriptAnswers.push_back(action.answer);
            return {};
        // Without asking: a script must not wait for an answer (`command app quit` asks).
        case K::Quit:
            app_->playback.Stop();
            toolkit.QuitApplicationEventLoop();
            return {};
    }
    return {};
}

}  // namespace discant
