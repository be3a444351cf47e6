/*
 * Puts playback on the main window and decides how a request to play is met. PlayOrStop stops what
 * sounds or calls the session's playComposition hook. PlayFromMainWindow works out the notes,
 * opens a synthesizer and hands both to the event loop, or has a file renderer's piece played at
 * once through a MainWindowPlayback.
 */
#include "editing/main_window_playback.h"

#include "editing/engraved_window.h"
#include "editing/refusal.h"

namespace discant {

namespace {

constexpr std::string_view kNoSoundOutput = "No sound output: ";

}  // namespace

// Without a main window (it could not be made) the piece still sounds; nothing is drawn.

void MainWindowPlayback::Message(std::string_view text) {
    if (session_.mainWindow) session_.Score().Message(text);
}

void MainWindowPlayback::ClearMessage() {
    if (session_.mainWindow) session_.Score().ClearMessage();
}

void MainWindowPlayback::ClearKeyboardFocus() {
    if (session_.mainWindow) session_.mainWindow->ClearKeyboardFocus();
}

PlaybackView::Key MainWindowPlayback::ReceiveNextKeyDown(double seconds) {
    const std::optional<KeyEvent> key = session_.toolkit.ReceiveNextKeyDown(seconds);
    if (!key) return Key::None;
    return key->keyCode == kSpaceBarKeyCode ? Key::SpaceBar : Key::Other;
}

void MainWindowPlayback::SysBeep(int duration) {
    session_.toolkit.SysBeep(duration);
}

void MainWindowPlayback::PlotNextEntryMarker(std::int16_t position, std::int16_t previous) {
    // The engraved score is given the new position alone; the grand staff is also told the
    // previous one.
    if (session_.Engraved())
        RefreshScore(session_, position);
    else if (session_.mainWindow)
        session_.Score().PlotNextEntryMarker(position, previous);
}

void PlayFromMainWindow(Session& session, const SynthOpener& openSynth) {
    // Stopped before any early return, so the old playback ends even when nothing new can start.
    session.playback.Stop();
    const PlaybackInput input{session.piece, session.settings, session.switches,
                              session.display.showPartial};
    MainWindowPlayback view(session);
    SoundingPiece piece = PieceToSound(input);
    if (!piece.anything) {
        view.ClearMessage();
        return;
    }
    // Emptied first, or a reason left by an earlier attempt could be shown for this one.
    session.soundFailure.clear();
    std::unique_ptr<Synth> synth = openSynth ? openSynth() : nullptr;
    if (!synth) {
        Beep(session);
        const std::string reason =
            session.soundFailure.empty() ? "no synthesizer" : session.soundFailure;
        view.Message(std::string(kNoSoundOutput) + reason);
        return;
    }
    if (!synth->SoundsInRealTime()) {
        // A file renderer: time passes only as it renders, so the piece is rendered at once.
        synth.reset();
        // playComposition is given the opener, not this synthesizer, which is therefore released
        // first.
        playComposition(input, openSynth, view);
        return;
    }
    // The synthesizer passes to session.playback because it must outlive this call; input and view
    // end here.
    session.playback.Start(std::move(synth), std::move(piece));
}

void PlayOrStop(Session& session) {
    if (session.playback.Playing()) {
        session.playback.Stop();
    } else if (session.playComposition) {
        session.playComposition();
    }
}

void ToggleAutoPlay(Session& session, const CommandEvent& event) {
    session.switches.autoPlay = session.switches.autoPlay != 0 ? 0 : 1;
    session.toolkit.CheckMenuItem(event.menu, kAutoPlayItem, session.switches.autoPlay != 0);
}

}  // namespace discant
