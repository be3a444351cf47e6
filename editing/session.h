#pragma once

// Everything the program's commands work on for the whole run: the composition, the rule,
// display and playback switches, the settings, the windows and the random generator. The
// application owns one (app/application.h); the handlers of every window receive it.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editing/live_playback.h"
#include "editing/tutor_state.h"
#include "editing/tutor_work.h"
#include "editing/undo_history.h"
#include "engine/line_draw.h"
#include "engine/random_source.h"
#include "engine/rules.h"
#include "model/piece.h"
#include "model/piece_edit.h"
#include "model/playback_settings.h"
#include "view/engraved_score.h"
#include "view/score_view.h"
#include "view/toolkit.h"

namespace discant {

struct DisplaySwitches {
    bool showPartial = false;  // a failed search shows the soprano it got furthest with
    bool showHIntervals = false;
    bool showMIntervals = false;
    StaffChoice staves = StaffChoice::ByPiece;  // the View menu's Grand Staff
};

struct Session {
    explicit Session(Toolkit& platform) : toolkit(platform) {}
    // Handlers keep references to it.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The score of the current main window; only while there is one.
    ScoreView Score() {
        return ScoreView(toolkit, *mainWindow, &messageLine, rules.rulebook, Engraved());
    }
    // The main window shows the piece on a staff a voice, engraved whole on every change
    // (editing/engraved_window.h), rather than on the grand staff note by note.
    bool Engraved() const { return mainWindow && !OnGrandStaff(piece, display.staves); }

    Toolkit& toolkit;
    // The piece on the score, with its entry point, and the drawer's six memory slots (index 0
    // unused), each the piece last stored in it.
    Piece piece;
    std::array<Piece, 7> memorySave{};
    RuleSwitches rules;
    DisplaySwitches display;
    PlaybackSettings settings;
    PlaybackSwitches switches;
    TutorState tutor;
    TutorWork tutorWork;  // the answers worked out off the window's thread
    // How Solve chooses among the lines (engine/line_draw.h) where the rulebook lets it choose.
    LineDraw draw = LineDraw::Model;

    // The windows, each listed with its kind and handler in app/window_registry.cpp.
    std::shared_ptr<Window> mainWindow;
    std::shared_ptr<Window> drawerWindow;
    std::shared_ptr<Window> rulesWindow;
    std::shared_ptr<Window> prefsWindow;
    std::shared_ptr<Window> helpWindow;
    std::shared_ptr<Window> aboutWindow;

    // Undo and redo of the piece's changes (editing/piece_changes.h), how deeply changes are
    // nested now, and the piece as last opened or saved, with its file ("" before either).
    UndoHistory history;
    int changeDepth = 0;
    Piece savedPiece;
    std::string filePath;

    // Seeded at start-up; the search is its only user.
    RandomSource random{0};

    // The engraved score as last drawn, for the clicks on it; none on the grand staff.
    std::optional<Engraving> engraving;

    // The text the message line shows, "" when it is empty.
    std::string messageLine;

    // Plays the piece from its start; empty while the program has no playback, and then the
    // space bar and automatic play do nothing.
    std::function<void()> playComposition;
    // Keeps the rulebook and the switches in force in the settings; the application sets it.
    std::function<void()> keepRules;
    // Why the last playback found no sound output, in a musician's words.
    std::string soundFailure;
    // The piece playing on the event loop. Last, so that it goes before the windows.
    LivePlayback playback{*this};
};

// The counterpoint in the piece stands on the score (model/piece_edit.h); the tutor, the score,
// playback, saving and exporting all ask this.
inline bool SopranoOnScore(const Session& session) {
    return CounterpointOnScore(session.piece, session.display.showPartial);
}

}  // namespace discant
