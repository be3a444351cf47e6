#pragma once

// The main window's commands and keys: typing, deleting and re-pitching cantus notes, the key
// mode, the reset, the search, the tool drawer and the help window.

#include "editing/session.h"
#include "view/toolkit.h"

namespace discant {

class MainWindowCommandHandler {
  public:
    explicit MainWindowCommandHandler(Session& session) : session_(session) {}

    // noErr for every command of the window, refused ones included; eventNotHandledErr for the
    // rest, which go on to the application.
    OSStatus operator()(const CommandEvent& event);
    OSStatus operator()(const KeyEvent& event);

  private:
    OSStatus AddNote();
    void DeleteNote();
    void MoveLastNoteByOctave(int direction);
    OSStatus TakeKeyMode();
    void Solve();

    Session& session_;
    OSStatus status = noErr;  // of the last platform call, returned
};

}  // namespace discant
