#pragma once

// A program started as at launch on a recording toolkit, with a fixed seed, stopped before its
// event loop so that a test can send it what a person would.

#include "app/application.h"
#include "app/start_up.h"
#include "model/record_grid.h"
#include "tests/support/recording_toolkit.h"

namespace discant::testing {

struct StartedApp {
    // The settings are stored ones: the defaults, but for `startupTools`.
    explicit StartedApp(unsigned seed = 1, std::int32_t startupTools = 0)
        : app(toolkit, &preferences) {
        preferences.Write("TEMPO", DEFAULT_TEMPO);
        preferences.Write("STARTUPTOOLS", startupTools);
        LaunchOptions options;
        options.seed = seed;
        StartUp(app, options);
        toolkit.ClearLogs();
    }

    RecordingWindow& Main() { return toolkit.Latest("MainWindow"); }
    RecordingControl& Field() { return Main().ControlAt({"ZELQ", 128}); }
    // The records of the piece's notes, as a composition file holds them; empty where none.
    NoteRecord Cantus(int position) const {
        return GridOf(app.piece)[static_cast<std::size_t>(position)][kCantus];
    }
    NoteRecord Soprano(int position) const {
        return GridOf(app.piece)[static_cast<std::size_t>(position)][kSoprano];
    }
    // Types a note into the entry field and presses Return.
    OSStatus Type(std::string_view text) {
        Field().SetText(text);
        return Field().SendOwnCommand();
    }

    RecordingToolkit toolkit;
    MemoryPreferenceStore preferences;
    Application app;
};

}  // namespace discant::testing
