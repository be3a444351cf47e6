#pragma once

// Every window of the program, written once: the name of its interface definition, the name the
// automation script gives it, what kind of window it is, and the handler its commands go to. The
// script runner, the state dump and the close-window key read this list.

#include <memory>
#include <span>
#include <string_view>

#include "editing/session.h"
#include "view/toolkit.h"

namespace discant {

class Application;

enum class WindowKind {
    Main,    // the score; made again by "Main" once closed
    Drawer,  // the main window's tool drawer
    Kept,    // made once at start-up; its close box only hides it
    Remade,  // closed for good by its close box; made anew when asked for again
};

struct WindowEntry {
    std::string_view definition;  // "MainWindow"
    std::string_view scriptName;  // "main"
    WindowKind kind;
    std::shared_ptr<Window> Session::*slot;
    // Where the window's commands go first; null when it takes none of its own.
    OSStatus (*handler)(Application&, const CommandEvent&);
};

std::span<const WindowEntry> Windows();

// The entry of that definition name ("RulesWindow"); null when there is none.
const WindowEntry* FindWindowEntry(std::string_view definition);
// The entry the script names so ("rules"); null when there is none.
const WindowEntry* WindowNamedInScripts(std::string_view scriptName);
// The script names joined with ", ", in the list's order.
std::string ScriptWindowNames();

// Makes the window from its definition into its slot, with its handler (and, for a kept one, a
// close box that hides); hidden. Null when the definition gives no window.
std::shared_ptr<Window> MakeWindow(Application& app, std::string_view definition);

}  // namespace discant
