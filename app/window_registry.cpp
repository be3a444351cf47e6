/*
 * Holds one table of the program's windows and builds a window from its row. The lookups search
 * the table by definition or script name, and MakeWindow uses the row it finds to choose the slot,
 * the closing behaviour and the command handler. The small functions above the table give the
 * handlers one signature, so that a row can hold a plain function pointer.
 */
#include "app/window_registry.h"

#include <algorithm>
#include <string>

#include "app/application.h"
#include "app/command_table.h"

namespace discant {

namespace {

OSStatus MainWindowCommand(Application& app, const CommandEvent& event) {
    return RunCommand(app, event, CommandScope::MainWindow);
}
OSStatus DrawerCommand(Application& app, const CommandEvent& event) {
    return app.drawerHandler(event);
}
OSStatus RulesCommand(Application& app, const CommandEvent& event) {
    return app.rulesHandler(event);
}
OSStatus PrefsCommand(Application& app, const CommandEvent& event) {
    return app.prefsHandler(event);
}

// In the order the state dump lists them and a control is looked for after the front window.
constexpr WindowEntry kWindows[] = {
    {"MainWindow", "main", WindowKind::Main, &Session::mainWindow, MainWindowCommand},
    {"DrawerWindow", "drawer", WindowKind::Drawer, &Session::drawerWindow, DrawerCommand},
    {"RulesWindow", "rules", WindowKind::Kept, &Session::rulesWindow, RulesCommand},
    {"PrefsWindow", "prefs", WindowKind::Remade, &Session::prefsWindow, PrefsCommand},
    {"HelpWindow", "help", WindowKind::Remade, &Session::helpWindow, nullptr},
    {"AboutWindow", "about", WindowKind::Remade, &Session::aboutWindow, nullptr},
};

}  // namespace

std::span<const WindowEntry> Windows() {
    return kWindows;
}

const WindowEntry* FindWindowEntry(std::string_view definition) {
    // The match is exact. Iterators over the array are plain pointers, so the one found is
    // returned as it is and stays valid for the whole run.
    const auto it = std::ranges::find(kWindows, definition, &WindowEntry::definition);
    return it == std::end(kWindows) ? nullptr : it;
}

const WindowEntry* WindowNamedInScripts(std::string_view scriptName) {
    const auto it = std::ranges::find(kWindows, scriptName, &WindowEntry::scriptName);
    return it == std::end(kWindows) ? nullptr : it;
}

std::string ScriptWindowNames() {
    std::string names;
    for (const WindowEntry& entry : kWindows) {
        if (!names.empty()) names += ", ";
        names += entry.scriptName;
    }
    return names;
}

std::shared_ptr<Window> MakeWindow(Application& app, std::string_view definition) {
    const WindowEntry* entry = FindWindowEntry(definition);
    if (entry == nullptr) return nullptr;
    std::shared_ptr<Window> window;
    // On failure the slot is not touched and keeps whatever window it held.
    if (app.toolkit.CreateWindowFromNib(definition, window) != noErr || !window) return nullptr;
    // The slot now shares ownership of the new window and lets go of its former one.
    app.*(entry->slot) = window;
    if (entry->kind == WindowKind::Kept) window->SetHidesOnClose(true);
    if (entry->handler != nullptr) {
        // The handler pointer is copied but app is captured by reference, so app must outlive any
        // command this window can still send.
        window->InstallCommandHandler(
            [&app, handler = entry->handler](const CommandEvent& e) { return handler(app, e); });
    }
    return window;
}

}  // namespace discant
