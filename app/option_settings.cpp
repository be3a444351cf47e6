/*
 * Carries the display switches, auto-play, key mode and line drawing between the session and the
 * preference store. Storing reads the session; restoring fills the session first and then makes
 * the menu marks, the mode pop-up and the line-draw display agree with it.
 */
#include "app/option_settings.h"

#include "app/application.h"
#include "editing/line_draw_choice.h"
#include "engine/rulebook_modes.h"
#include "storage/remembered_options.h"
#include "view/score_layout.h"

namespace discant {

void RememberOptions(Application& app) {
    RememberedOptions options;
    options.showPartial = app.display.showPartial;
    options.showHIntervals = app.display.showHIntervals;
    options.showMIntervals = app.display.showMIntervals;
    options.autoPlay = app.switches.autoPlay != 0;
    // Stored unchecked; RestoreOptions checks it against the rulebook when it is loaded.
    options.keyModeNumber = app.piece.mode;
    options.draw = app.draw;
    StoreOptions(app.preferences, options);
}

// The rulebook in force must be set before this runs, since the stored mode is judged against it.
void RestoreOptions(Application& app) {
    const RememberedOptions options = LoadOptions(app.preferences);
    app.display.showPartial = options.showPartial;
    app.display.showHIntervals = options.showHIntervals;
    app.display.showMIntervals = options.showMIntervals;
    app.switches.autoPlay = options.autoPlay ? 1 : 0;
    app.draw = options.draw;
    // A mode the rulebook does not offer becomes Modal: the cantus's own notes make the mode.
    app.piece.mode = ModeUnder(app.rules.rulebook, options.keyModeNumber);

    const std::pair<FourCC, bool> checks[] = {{"wtch", options.showPartial},
                                              {"intH", options.showHIntervals},
                                              {"intM", options.showMIntervals},
                                              {"Auto", options.autoPlay}};
    // A command with no menu item is skipped, and its option still holds in the session.
    for (const auto& [command, checked] : checks) {
        if (const auto item = app.toolkit.FindMenuItem(command))
            app.toolkit.CheckMenuItem(item->first, item->second, checked);
    }
    if (app.mainWindow) {
        if (Control* mode = app.mainWindow->FindControl(ModeCtrlID))
            mode->SetValue(app.piece.mode + 1);
    }
    // Needs app.draw, set above.
    ShowLineDraw(app);
}

}  // namespace discant
