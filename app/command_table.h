#pragma once

// Every command of the main window and the application, written once: its four-character code,
// where it is taken, and what it does. A new command is one line of the table.

#include <span>
#include <string>
#include <string_view>

#include "view/toolkit.h"

namespace discant {

class Application;

enum class CommandScope {
    MainWindow,   // taken when the main window is the target: the score's own commands
    Application,  // taken whatever the window, once the window's handlers passed it on
    RulesWindow,  // the rules window's buttons and pop-up
};

// Whether a command asks for a file in a dialog, which nobody answers while a script runs.
enum class FileDialog {
    Never,
    Always,
    WithoutFile,  // only while the piece has no file of its own
};

struct CommandEntry {
    FourCC code;
    CommandScope scope;
    OSStatus (*run)(Application&, const CommandEvent&);
    // Whatever it changes in the piece is one step of undo; false for undo and redo themselves.
    bool recorded = true;
    FileDialog dialog = FileDialog::Never;
    // The script's action that names the file instead of a dialog, where there is one.
    std::string_view scriptInstead = {};
};

std::span<const CommandEntry> Commands();
// The entry of that code, whichever its scope; null when the table has none.
const CommandEntry* FindCommand(FourCC code);
// Why a script cannot send the command: it would open a file dialog. "" when it can. A script
// cannot know before it runs whether the piece will have a file; pass true then.
std::string DialogRefusal(const CommandEntry& entry, bool pieceHasFile);

// Runs the command of that scope; eventNotHandledErr when the table has none (the application
// also takes each sample's command, which loads it).
OSStatus RunCommand(Application& app, const CommandEvent& event, CommandScope scope);

}  // namespace discant
