#include "playback/play_composition.h"

#include <algorithm>
#include <optional>

#include "model/piece_edit.h"
#include "model/record_grid.h"

namespace discant {

namespace {

constexpr double kKeyPollSeconds = 0.001;
constexpr int kBeep = 30;
constexpr std::int64_t kHighestMidiPitch = 127;

// The MIDI note a record sounds at, `octaves` higher. A position without a note (possible in a
// partial soprano, or past the end of a cantus typed shorter than the last piece) stays silent,
// and so does a note shifted beyond MIDI's range.
std::optional<int> SoundingPitch(const NoteRecord& record, std::int32_t octaves) {
    if (record.pitch == 0) return std::nullopt;
    const std::int64_t pitch = record.pitch + std::int64_t{12} * octaves;
    if (pitch < 0 || pitch > kHighestMidiPitch) return std::nullopt;
    return static_cast<int>(pitch);
}

}  // namespace

std::uint32_t NoteLengthTicks(std::int32_t tempo) {
    if (tempo <= 0) tempo = DEFAULT_TEMPO;
    return std::min(static_cast<std::uint32_t>(3600.0 / tempo), kLongestNoteTicks);
}

PlaybackView& NoPlaybackView() {
    static PlaybackView none;
    return none;
}

SoundingPiece PieceToSound(const PlaybackInput& input) {
    const Grid note = GridOf(input.piece);
    const bool cantusPlays = note[1][kCantus].pitch != 0;
    const int end = std::clamp<int>(input.piece.lengthOfPiece, 0, kPositions - 1);
    // A soprano written by hand may leave its first bars empty.
    const bool sopranoPlays =
        CounterpointOnScore(input.piece, input.showPartial) &&
        std::any_of(note.begin() + 1, note.begin() + end + 1,
                    [](const VoicePair& pair) { return pair[kSoprano].pitch != 0; });
    SoundingPiece piece;
    piece.anything = cantusPlays || sopranoPlays;
    piece.noteTicks = NoteLengthTicks(input.settings.tempo);
    piece.velocity = input.settings.velocity;
    const bool soprano = input.switches.sopranoOn != 0 && sopranoPlays;
    const bool cantus = input.switches.bassOn != 0 && cantusPlays;
    for (int p = 1; p <= end; ++p) {
        const VoicePair& pair = note[static_cast<std::size_t>(p)];
        piece.positions.push_back(
            {soprano ? SoundingPitch(pair[kSoprano], input.settings.transpose) : std::nullopt,
             cantus ? SoundingPitch(pair[kCantus], 0) : std::nullopt});
    }
    return piece;
}

void playComposition(const PlaybackInput& input, const SynthOpener& openSynth, PlaybackView& view) {
    const SoundingPiece piece = PieceToSound(input);
    if (!piece.anything) {
        view.ClearMessage();
        return;
    }
    view.Message(pressAnyKeyMessage);

    std::unique_ptr<Synth> synth = openSynth ? openSynth() : nullptr;
    if (!synth) {
        view.ClearMessage();
        return;
    }
    std::unique_ptr<NoteChannel> channel =
        synth->NewNoteChannel(input.settings.instrument, MAX_POLYPHONY);
    if (!channel) {
        synth.reset();
        view.ClearMessage();
        return;
    }
    view.ClearKeyboardFocus();

    const int end = static_cast<int>(piece.positions.size());
    std::int16_t last = 0;
    // Seen only when the next position comes: the position whose poll saw it still sounds.
    bool stopped = false;
    for (std::int16_t p = 1; p <= end && !stopped; ++p) {
        switch (view.ReceiveNextKeyDown(kKeyPollSeconds)) {
            case PlaybackView::Key::SpaceBar:
                stopped = true;
                break;
            case PlaybackView::Key::Other:
                view.SysBeep(kBeep);
                break;
            case PlaybackView::Key::None:
                break;
        }
        const auto& [high, low] = piece.positions[static_cast<std::size_t>(p - 1)];
        if (high) channel->NoteOn(*high, piece.velocity);
        if (low) channel->NoteOn(*low, piece.velocity);
        view.PlotNextEntryMarker(p, static_cast<std::int16_t>(p - 1));
        synth->Delay(piece.noteTicks);
        if (high) channel->NoteOff(*high);
        if (low) channel->NoteOff(*low);
        last = p;
    }
    // After a single position the marker already stands at 1: removing it from the "previous"
    // position would take away the marker just painted.
    view.PlotNextEntryMarker(1, last == 1 ? 0 : last);

    channel.reset();
    synth.reset();
    view.ClearMessage();
}

}  // namespace discant
