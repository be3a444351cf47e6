#include "playback/play_composition.h"

#include <algorithm>
#include <optional>

#include "model/sounding_line.h"

namespace discant {

namespace {

constexpr double kKeyPollSeconds = 0.001;
constexpr int kBeep = 30;

// Where a piece tick falls in ticks of 1/60 s, a bar lasting `noteTicks`: rounded, so that the
// steps of a bar add up to the bar exactly.
std::uint32_t TimeOf(int onset, std::uint32_t noteTicks) {
    const std::uint64_t scaled = std::uint64_t{noteTicks} * static_cast<std::uint64_t>(onset);
    return static_cast<std::uint32_t>((2 * scaled + kTicksPerBar) / (2 * kTicksPerBar));
}

}  // namespace

PlaybackView& NoPlaybackView() {
    static PlaybackView none;
    return none;
}

SoundingPiece PieceToSound(const PlaybackInput& input) {
    const Piece& p = input.piece;
    const int end = std::clamp<int>(p.lengthOfPiece, 0, kMaxBars) * kTicksPerBar;
    const bool cantusPlays = NoteAtBar(p.Cantus(), 1) != nullptr;
    const VoiceNotes& counterpoint = p.Counterpoint();
    // A counterpoint written by hand may leave its first bars empty.
    const bool counterpointPlays = (p.counterpointShown || input.showPartial) &&
                                   !counterpoint.empty() && counterpoint.front().onset < end;
    SoundingPiece piece;
    piece.anything = cantusPlays || counterpointPlays;
    piece.noteTicks = NoteLengthTicks(input.settings.tempo);
    piece.velocity = input.settings.velocity;

    // The sounding lines, the upper voice first.
    std::vector<std::vector<SoundingNote>> lines;
    const auto add = [&](int voice) {
        if (voice == kCantusVoice && input.switches.bassOn != 0 && cantusPlays)
            lines.push_back(SoundingLine(p.Cantus(), end, 0));
        if (voice == kCounterpointVoice && input.switches.sopranoOn != 0 && counterpointPlays)
            lines.push_back(SoundingLine(counterpoint, end, input.settings.transpose));
    };
    add(p.CounterpointBelow() ? kCantusVoice : kCounterpointVoice);
    add(p.CounterpointBelow() ? kCounterpointVoice : kCantusVoice);

    // A step begins at every bar and at every written note or rest: the voices' note onsets and
    // ends as they stand on the score.
    std::vector<int> onsets;
    for (int bar = 0; bar * kTicksPerBar < end; ++bar) onsets.push_back(bar * kTicksPerBar);
    for (const VoiceNotes* voice : {&p.Cantus(), &counterpoint}) {
        for (const Note& note : *voice) {
            if (note.onset < end) onsets.push_back(note.onset);
            if (note.End() < end) onsets.push_back(note.End());
        }
    }
    std::sort(onsets.begin(), onsets.end());
    onsets.erase(std::unique(onsets.begin(), onsets.end()), onsets.end());
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        SoundingPiece::Step step;
        step.onset = onsets[i];
        step.bar = static_cast<std::int16_t>(step.onset / kTicksPerBar + 1);
        const int next = i + 1 < onsets.size() ? onsets[i + 1] : end;
        step.ticks = TimeOf(next, piece.noteTicks) - TimeOf(step.onset, piece.noteTicks);
        for (const auto& line : lines) {
            for (const SoundingNote& note : line) {
                if (note.onset == step.onset) step.on.push_back(note.pitch);
                if (note.end == next) step.off.push_back(note.pitch);
            }
        }
        piece.steps.push_back(std::move(step));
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

    std::int16_t bar = 0;
    std::vector<int> sounding;
    // Seen only when the next step comes: the step whose poll saw it still sounds.
    bool stopped = false;
    for (std::size_t i = 0; i < piece.steps.size() && !stopped; ++i) {
        const SoundingPiece::Step& step = piece.steps[i];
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
        for (int pitch : step.on) channel->NoteOn(pitch, piece.velocity);
        sounding.insert(sounding.end(), step.on.begin(), step.on.end());
        if (step.bar != bar) view.PlotNextEntryMarker(step.bar, bar);
        bar = step.bar;
        synth->Delay(step.ticks);
        for (int pitch : step.off) {
            channel->NoteOff(pitch);
            sounding.erase(std::find(sounding.begin(), sounding.end(), pitch));
        }
    }
    // Stopped inside a long note: it ends with the piece.
    for (int pitch : sounding) channel->NoteOff(pitch);
    // After a single bar the marker already stands at 1: removing it from the "previous" bar
    // would take away the marker just painted.
    view.PlotNextEntryMarker(1, bar == 1 ? 0 : bar);

    channel.reset();
    synth.reset();
    view.ClearMessage();
}

}  // namespace discant
