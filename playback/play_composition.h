#pragma once

// Sounding the piece step by step, every note at its length and a tied note as one, while the
// entry marker walks along the bars with it; the space bar stops it after the next step. It runs
// inside the command that started it and returns when the piece has ended or was stopped.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/piece.h"
#include "model/playback_settings.h"
#include "playback/synth.h"

namespace discant {

inline constexpr std::string_view pressAnyKeyMessage = "Press SPACEBAR To Stop Playback";
inline constexpr std::int16_t MAX_POLYPHONY = 2;

// The screen and keyboard side of playback. The default shows nothing and sees no key, which is
// what rendering into a file wants.
class PlaybackView {
  public:
    virtual ~PlaybackView() = default;
    virtual void Message(std::string_view /*text*/) {}
    virtual void ClearMessage() {}
    // Takes the keyboard focus from the main window's fields.
    virtual void ClearKeyboardFocus() {}
    // One key-down taken from the queue, waiting at most `seconds` for it.
    enum class Key { None, SpaceBar, Other };
    virtual Key ReceiveNextKeyDown(double /*seconds*/) { return Key::None; }
    virtual void SysBeep(int /*duration*/) {}
    virtual void PlotNextEntryMarker(std::int16_t /*position*/, std::int16_t /*previous*/) {}
};

PlaybackView& NoPlaybackView();

// What playback plays: the piece with the settings and switches in force. The counterpoint is the
// voice the soprano switch and the transposition speak of, wherever it stands.
struct PlaybackInput {
    PlaybackInput(const Piece& played, const PlaybackSettings& playedWith,
                  const PlaybackSwitches& voices, bool partialShown = false)
        : piece(played), settings(playedWith), switches(voices), showPartial(partialShown) {}

    Piece piece;
    PlaybackSettings settings;
    PlaybackSwitches switches;
    bool showPartial = false;  // a partial counterpoint is shown, so it sounds too
};

// The piece as it sounds, worked out before the first note: the steps from one onset to the
// next over bars 1..lengthOfPiece (every bar begins one, and so does every note and rest that
// begins inside a bar), the note length of a bar and the velocity. `anything` is false when the
// cantus has no first note and the counterpoint on the score no note at all, and then nothing
// plays at all.
struct SoundingPiece {
    struct Step {
        int onset = 0;            // ticks of an eighth from the start
        std::int16_t bar = 1;     // from 1
        std::uint32_t ticks = 0;  // how long it lasts, in ticks of 1/60 s
        std::vector<int> on;      // the MIDI notes that begin with it, the upper voice first
        std::vector<int> off;     // the MIDI notes that end with it, the upper voice first
    };
    std::vector<Step> steps;
    std::uint32_t noteTicks = 0;  // a bar's whole note
    std::int32_t velocity = 0;
    bool anything = false;
};
SoundingPiece PieceToSound(const PlaybackInput& input);

// Plays the steps of bars 1..lengthOfPiece on a synthesizer from `openSynth`, which gives none when
// no sound is to be had: then the message shows and goes again and nothing sounds. Every path
// releases the channel and the synthesizer before it returns.
void playComposition(const PlaybackInput& input, const SynthOpener& openSynth,
                     PlaybackView& view = NoPlaybackView());

}  // namespace discant
