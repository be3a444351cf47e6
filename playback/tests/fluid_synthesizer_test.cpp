/*
 * Checks how the synthesizer gives out MIDI channels and which program each one plays. The tests
 * ask a WavRenderer for note channels, then read the bank and program back from FluidSynth itself
 * through its handle. No sound is rendered, as nothing here calls Delay.
 */
#include "playback/fluid_synthesizer.h"

#include <gtest/gtest.h>

#include <vector>

#include "playback/tests/rendering.h"
#include "playback/wav_renderer.h"

namespace discant {
namespace {

constexpr int kDefaultInstrument = 51;
constexpr int kMidiChannels = 16;
constexpr int kPercussionChannel = 9;
constexpr int kPercussionBank = 128;

// Starts at -1, which no expectation here matches, so a value FluidSynth never filled in cannot
// pass for bank 0 or program 0.
struct ChannelProgram {
    int bank = -1;
    int program = -1;
};

ChannelProgram ProgramOf(const FluidSynthesizer& synth, int midiChannel) {
    int soundFont = 0;
    ChannelProgram played;
    fluid_synth_get_program(synth.Handle(), midiChannel, &soundFont, &played.bank, &played.program);
    return played;
}

class Renderer : public ::testing::Test {
  protected:
    void SetUp() override {
        synth_ = WavRenderer::Open(wav_.Path());
        ASSERT_NE(synth_, nullptr);
    }

    // Declared before synth_ and so destroyed after it: the renderer's destructor puts the WAV
    // file in place, and only then is it removed. The other order would leave the file behind.
    analysis::ScratchFile wav_{".wav"};
    std::unique_ptr<WavRenderer> synth_;
};

struct Instrument {
    int number;   // as the user counts, from 1
    int program;  // as MIDI counts, from 0
};

class InstrumentNumber : public Renderer, public ::testing::WithParamInterface<Instrument> {};

TEST_P(InstrumentNumber, SelectsTheProgramOneBelow) {
    // The program is read from MIDI channel 0 below, so this relies on the first request to a
    // fresh synthesizer getting that channel.
    const std::unique_ptr<NoteChannel> channel = synth_->NewNoteChannel(GetParam().number, 2);
    ASSERT_NE(channel, nullptr) << "a channel is given whatever the instrument";
    EXPECT_EQ(ProgramOf(*synth_, 0).program, GetParam().program);
    EXPECT_EQ(ProgramOf(*synth_, 0).bank, 0);
}

INSTANTIATE_TEST_SUITE_P(GeneralMidi, InstrumentNumber,
                         ::testing::Values(Instrument{1, 0}, Instrument{kDefaultInstrument, 50},
                                           Instrument{128, 127},
                                           // Unknown numbers play the first instrument.
                                           Instrument{0, 0}, Instrument{129, 0},
                                           Instrument{-3, 0}));

TEST_F(Renderer, HandsOutEveryChannelButThePercussionOneThenNone) {
    // Holding the channels keeps them taken; dropped at once, they could be handed out again and
    // the loop would not end.
    std::vector<std::unique_ptr<NoteChannel>> channels;
    while (auto channel = synth_->NewNoteChannel(kDefaultInstrument, 2)) {
        channels.push_back(std::move(channel));
    }
    EXPECT_EQ(channels.size(), kMidiChannels - 1u);
    for (int midiChannel = 0; midiChannel < kMidiChannels; ++midiChannel) {
        if (midiChannel == kPercussionChannel) {
            EXPECT_EQ(ProgramOf(*synth_, midiChannel).bank, kPercussionBank);
        } else {
            EXPECT_EQ(ProgramOf(*synth_, midiChannel).program, 50) << "channel " << midiChannel;
        }
    }

    // Every channel is taken at this point, so the next request can succeed only with the one
    // released here.
    channels.pop_back();
    EXPECT_NE(synth_->NewNoteChannel(kDefaultInstrument, 2), nullptr)
        << "a released channel is handed out again";
}

TEST_F(Renderer, RefusesAChannelWithoutPolyphony) {
    EXPECT_EQ(synth_->NewNoteChannel(kDefaultInstrument, 0), nullptr);
    EXPECT_EQ(synth_->NewNoteChannel(kDefaultInstrument, -2), nullptr);
}

}  // namespace
}  // namespace discant
