#pragma once

// The automation script: one action a line, done in order as if a person did it.
//
//   command [main|drawer|rules|prefs|help|about|app] ID   send a command ("Add" is "Add "); not
//                            open, save, expo or impo, whose file dialogs a script could not
//                            answer
//   text SIG NUM TEXT        set an edit field's text (the rest of the line, or "quoted")
//   value SIG NUM N          choose a value in a pop-up, check box or switch, or line N of a
//                            text pane, as a click would
//   click SIG NUM            press a button or check box
//   arrow SIG NUM PART       one call of a control's action procedure with that part code
//   key N                    a key-down with that UTF-16 unit
//   press N                  the same key-down, kept for playback's key poll to take (one a
//                            position) as if typed while the piece plays
//   screenshot WINDOW FILE   the window's content as drawn, as a PNG
//   state FILE               the model and the interface as one JSON object
//   open FILE, save FILE     read or write a composition file without the dialogs; open also
//                            imports a MusicXML file (.musicxml, .xml, .mxl)
//   answer save|discard|cancel   the answer to the next "Save changes to ...?" question; a
//                            question no answer is waiting for is cancelled
//   score X Y [shift|alt]    a click on the score at (X, Y) points from its bottom left
//   wait MS                  lets the event loop run MS milliseconds (a piece plays meanwhile)
//   quit                     ends the program without asking
//
// Blank lines and lines starting with # are passed over. Words may be "double quoted". After the
// last action the program quits, unless it was started with --stay.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "view/toolkit.h"

namespace discant {

// The window of a command or screenshot: a script name of the window registry ("main"), or
// these two.
inline constexpr std::string_view kFrontmostWindow = "";
inline constexpr std::string_view kApplicationTarget = "app";

struct ScriptAction {
    enum class Kind {
        Command,
        Text,
        Value,
        Click,
        Arrow,
        Key,
        Press,
        Screenshot,
        State,
        Open,
        Save,
        Answer,
        Wait,
        Score,
        Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string_view window = kFrontmostWindow;
    FourCC command;
    ControlID control;
    std::string text;         // the edit text, or the file of screenshot, state, open and save
    std::int32_t number = 0;  // value, part code, UTF-16 unit or milliseconds; a click's x
    std::int32_t y = 0;       // a score click's y
    SaveAnswer answer = SaveAnswer::Cancel;
};

struct ScriptError {
    int line;
    std::string message;  // names the line: "script line 3: ..."
};

// Every action of the script, or the first line that is not one.
std::variant<std::vector<ScriptAction>, ScriptError> ParseScript(std::string_view script);

}  // namespace discant
