#pragma once

// Playback as the main window shows it: the message line, the entry marker walking with the
// notes, the keyboard focus taken from the entry field, and the key poll for the space bar.

#include "editing/session.h"
#include "playback/play_composition.h"

namespace discant {

class MainWindowPlayback final : public PlaybackView {
  public:
    explicit MainWindowPlayback(Session& session) : session_(session) {}

    void Message(std::string_view text) override;
    void ClearMessage() override;
    void ClearKeyboardFocus() override;
    Key ReceiveNextKeyDown(double seconds) override;
    void SysBeep(int duration) override;
    void PlotNextEntryMarker(std::int16_t position, std::int16_t previous) override;

  private:
    Session& session_;
};

// "Auto": automatic play after a successful solve, on or off, marked on this item of the menu
// that sent it.
inline constexpr int kAutoPlayItem = 6;
void ToggleAutoPlay(Session& session, const CommandEvent& event);

// Plays the piece with the session's settings and switches on a synthesizer from `openSynth`:
// on the event loop (editing/live_playback.h), or, for a file renderer, all at once as
// playComposition does. Without a synthesizer the message line says why, with a beep.
void PlayFromMainWindow(Session& session, const SynthOpener& openSynth);

// "play" and the space bar: stops the piece that plays, else plays it.
void PlayOrStop(Session& session);

}  // namespace discant
