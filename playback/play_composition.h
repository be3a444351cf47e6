#pragma once

// Sounding the piece position by position, both voices together for one note length, while the
// entry marker walks along with it; the space bar stops it after the next position. It runs
// inside the command that started it and returns when the piece has ended or was stopped.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/note_record.h"
#include "model/piece.h"
#include "playback/settings.h"
#include "playback/synth.h"

namespace discant {

inline constexpr std::string_view pressAnyKeyMessage = "Press SPACEBAR To Stop Playback";
inline constexpr std::int16_t MAX_POLYPHONY = 2;

// The slowest note: the length at tempo 6, ten seconds. A slower tempo plays at this length, so
// that a stray setting never holds the program for minutes (the space bar is only seen between
// notes).
inline constexpr std::uint32_t kLongestNoteTicks = 600;

// Ticks of 1/60 s that one position sounds at `tempo` notes per minute: 3600 / tempo, cut to a
// whole tick and at most kLongestNoteTicks. A tempo of 0 or below, which gives no length, plays
// at the default tempo.
std::uint32_t NoteLengthTicks(std::int32_t tempo);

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

struct PlaybackInput {
    const Piece& piece;
    const PlaybackSettings& settings;
    const PlaybackSwitches& switches;
    bool showPartial = false;  // a partial soprano is shown, so it sounds too (SopranoOnScore)
};

// The piece as it sounds, worked out before the first note: the MIDI notes of each position
// 1..lengthOfPiece (the soprano's, transposed, and the cantus's, each when that voice sounds
// there), the note length and the velocity. `anything` is false when the cantus has no first
// note and the soprano on the score no note at all, and then nothing plays at all.
struct SoundingPiece {
    struct Position {
        std::optional<int> high, low;
    };
    std::vector<Position> positions;
    std::uint32_t noteTicks = 0;
    std::int32_t velocity = 0;
    bool anything = false;
};
SoundingPiece PieceToSound(const PlaybackInput& input);

// Plays positions 1..lengthOfPiece on a synthesizer from `openSynth`, which gives none when no
// sound is to be had: then the message shows and goes again and nothing sounds. Every path
// releases the channel and the synthesizer before it returns.
void playComposition(const PlaybackInput& input, const SynthOpener& openSynth,
                     PlaybackView& view = NoPlaybackView());

}  // namespace discant
