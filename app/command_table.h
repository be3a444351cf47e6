#pragma once

// Every command of the main window and the application, written once: its four-character code,
// where it is taken, and what it does. A new command is one line of the table.

#include <span>

#include "view/toolkit.h"

namespace discant {

class Application;

enum class CommandScope {
    MainWindow,   // taken when the main window is the target: the score's own commands
    Application,  // taken whatever the window, once the window's handlers passed it on
    RulesWindow,  // the rules window's buttons and pop-up
};

struct CommandEntry {
    FourCC code;
    CommandScope scope;
    OSStatus (*run)(Application&, const CommandEvent&);
    // Whatever it changes in the piece is one step of undo; false for undo and redo themselves.
    bool recorded = true;
};

std::span<const CommandEntry> Commands();

// Runs the command of that scope; eventNotHandledErr when the table has none (the application
// also takes each sample's command, which loads it).
OSStatus RunCommand(Application& app, const CommandEvent& event, CommandScope scope);

}  // namespace discant
