/*
 * Lends out the MIDI channels of one FluidSynth synthesizer and limits how many notes each holds.
 * NewNoteChannel marks a channel as used and sets its instrument; the FluidNoteChannel it returns
 * sends the notes and frees the channel when destroyed. Both work on the owner's channelInUse_, so
 * a note channel must be destroyed before its synthesizer.
 */
#include "playback/fluid_synthesizer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace discant {
namespace {

// General MIDI reserves MIDI channel 10 (9 from zero) for drums; FluidSynth follows it.
constexpr int kPercussionChannel = 9;

constexpr int kHighestMidiValue = 127;

}  // namespace

class FluidNoteChannel final : public NoteChannel {
  public:
    FluidNoteChannel(FluidSynthesizer& owner, int channel, std::size_t polyphony)
        : owner_(owner), channel_(channel), polyphony_(polyphony) {}

    // Notes still sounding are released before the channel is marked free, so the next holder does
    // not inherit them. Each End removes the front entry, which ends the loop.
    ~FluidNoteChannel() override {
        while (!sounding_.empty()) End(sounding_.front());
        owner_.channelInUse_[static_cast<std::size_t>(channel_)] = false;
    }

    void NoteOn(int pitch, int velocity) override {
        if (pitch < 0 || pitch > kHighestMidiValue) return;
        // Velocity 0 is a note-off, as in MIDI.
        if (velocity <= 0) {
            End(pitch);
            return;
        }
        const auto again = std::find(sounding_.begin(), sounding_.end(), pitch);
        if (again != sounding_.end()) {
            // FluidSynth itself releases the earlier voice of a key struck again.
            sounding_.erase(again);
        } else if (sounding_.size() >= polyphony_) {
            // At polyphony 2 with 60 and 64 held, striking 67 releases 60, the oldest.
            End(sounding_.front());
        }
        fluid_synth_noteon(Handle(), channel_, pitch, std::min(velocity, kHighestMidiValue));
        sounding_.push_back(pitch);
    }

  private:
    fluid_synth_t* Handle() const { return owner_.Handle(); }

    void End(int pitch) {
        const auto it = std::find(sounding_.begin(), sounding_.end(), pitch);
        // No note-off goes out for a pitch this channel is not holding.
        if (it == sounding_.end()) return;
        sounding_.erase(it);
        fluid_synth_noteoff(Handle(), channel_, pitch);
    }

    FluidSynthesizer& owner_;
    const int channel_;
    const std::size_t polyphony_;
    std::vector<int> sounding_;  // oldest first, each pitch once
};

// The channel count is read through Handle(), so engine_ must stay declared before channelInUse_.
FluidSynthesizer::FluidSynthesizer(fluid::Engine engine)
    : engine_(std::move(engine)),
      channelInUse_(static_cast<std::size_t>(fluid_synth_count_midi_channels(Handle()))) {}

FluidSynthesizer::~FluidSynthesizer() {
    assert(
        std::none_of(channelInUse_.begin(), channelInUse_.end(), [](bool used) { return used; }) &&
        "a note channel outlived its synthesizer");
}

std::unique_ptr<NoteChannel> FluidSynthesizer::NewNoteChannel(int instrument, int polyphony) {
    if (polyphony < 1) return nullptr;
    for (std::size_t channel = 0; channel < channelInUse_.size(); ++channel) {
        if (channel == kPercussionChannel || channelInUse_[channel]) continue;
        const int midiChannel = static_cast<int>(channel);
        // MIDI programs count from 0: instrument 51 is sent as 50, and a number outside 1 to 128
        // falls back to program 0.
        const bool known = instrument >= kFirstInstrument && instrument <= kLastInstrument;
        fluid_synth_program_change(Handle(), midiChannel,
                                   known ? instrument - kFirstInstrument : 0);
        channelInUse_[channel] = true;
        return std::make_unique<FluidNoteChannel>(*this, midiChannel,
                                                  static_cast<std::size_t>(polyphony));
    }
    return nullptr;
}

}  // namespace discant
