/*
 * Checks the rendered WAV file by listening to it. Most tests strike notes on a channel, let Delay
 * render the time that passes, and then measure pitch, onsets or loudness in the recording that
 * Render reads back. Sound exists only for the ticks waited, so the measuring windows have to fit
 * the delays: one default note is 50 ticks at 60 a second, or 0.833 s, and the windows on a single
 * note end by then.
 */
#include "playback/wav_renderer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

#include "playback/tests/audio_analysis.h"
#include "playback/tests/rendering.h"

namespace discant {
namespace {

using analysis::kMarimba;
using analysis::kOcarina;
using analysis::kSynthStrings;
using analysis::Recording;
using analysis::Render;
using analysis::Seconds;

// 3600 / tempo ticks per position: tempo 72, the default, and tempo 100.
constexpr std::uint32_t kDefaultNoteTicks = 50;
constexpr std::uint32_t kFastNoteTicks = 36;

constexpr int kVelocity = 80;

// The default velocity lets a case name a pitch alone, as in {60}; {64, 0} is a strike with
// velocity zero, which ends the note.
struct Strike {
    int pitch;
    int velocity = kVelocity;
};

// The notes struck in order, then one note length waited.
Recording RenderStrikes(int instrument, const std::vector<Strike>& strikes) {
    return Render(instrument, [&](Synth& synth, std::unique_ptr<NoteChannel>& channel) {
        // No time passes between the strikes, so they all fall on the first frame, and a note
        // ended by a later one has the start of the recording to die away.
        for (const Strike& strike : strikes) channel->NoteOn(strike.pitch, strike.velocity);
        synth.Delay(kDefaultNoteTicks);
    });
}

// The distance in hundredths of a semitone, positive when sharp: 466.16 against 440 gives 100. A
// silent recording measures 0 Hz, which makes this minus infinity and fails the comparison.
double Cents(double measured, double expected) {
    return 1200 * std::log2(measured / expected);
}

TEST(WavRenderer, WritesExactlyTheTicksWaitedAs44kHz16BitStereo) {
    const Recording recording =
        Render(kMarimba, [](Synth& synth, std::unique_ptr<NoteChannel>& channel) {
            channel->NoteOn(60, kVelocity);
            synth.Delay(kDefaultNoteTicks);
            // A delay of no ticks must add no frames, hence 50 + 1 ticks in the expected size.
            synth.Delay(0);
            synth.Delay(1);
        });
    // A tick is 44100 / 60 = 735 frames, so 51 ticks make 37485. The samples count frames, not
    // frames times channels, although the file is stereo.
    EXPECT_EQ(recording.samples.size(), (kDefaultNoteTicks + 1) * 44100u / 60);
    EXPECT_EQ(recording.sampleRate, 44100);
    EXPECT_EQ(recording.channels, 2);
    EXPECT_EQ(recording.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

struct SingleNote {
    int instrument;
    int pitch;
    double hertz;
};

class NotePitch : public ::testing::TestWithParam<SingleNote> {};

TEST_P(NotePitch, SoundsAtItsFrequency) {
    const SingleNote note = GetParam();
    const Recording recording = RenderStrikes(note.instrument, {{note.pitch}});
    const double measured = analysis::FundamentalFrequency(recording, 0.2, 0.8);
    // Samples may be tuned a little off, and Synth Strings 1 layers detuned voices that measure
    // up to 20 cents sharp; a neighbouring key is 100 cents away.
    EXPECT_NEAR(Cents(measured, note.hertz), 0, 30) << measured << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Instruments, NotePitch,
                         ::testing::Values(SingleNote{kSynthStrings, 69, 440.0},
                                           SingleNote{kSynthStrings, 60, 261.63},
                                           SingleNote{kMarimba, 69, 440.0},
                                           SingleNote{kMarimba, 60, 261.63},
                                           SingleNote{kMarimba, 43, 98.0}));

// The pitches in sounding are in ascending order, as the analysis returns them, and a unison is
// listed once.
struct Interval {
    int cantus;
    int soprano;
    std::vector<int> sounding;
};

class TwoVoices : public ::testing::TestWithParam<Interval> {};

TEST_P(TwoVoices, BothSoundAtOnce) {
    const Interval interval = GetParam();
    const Recording recording = RenderStrikes(kMarimba, {{interval.soprano}, {interval.cantus}});
    EXPECT_EQ(analysis::PitchesSounding(recording, 0.2, 0.8), interval.sounding);
}

INSTANTIATE_TEST_SUITE_P(Intervals, TwoVoices,
                         ::testing::Values(Interval{60, 69, {60, 69}},  // a sixth
                                           Interval{50, 53, {50, 53}},  // a third
                                           Interval{48, 67, {48, 67}},  // a twelfth
                                           Interval{55, 67, {55, 67}},  // the octave
                                           Interval{62, 62, {62}}));    // the unison

class OnsetGrid : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(OnsetGrid, EveryPositionStartsOnItsTick) {
    const std::uint32_t ticks = GetParam();
    // Consecutive positions share notes, and the third and fourth are identical, so a repeated key
    // has to be struck afresh to be heard as an onset. The two notes of a position start together
    // and count as one.
    const std::vector<std::vector<int>> positions = {
        {50, 57}, {53, 57}, {52, 60}, {52, 60}, {50, 62}};
    const Recording recording =
        Render(kMarimba, [&](Synth& synth, std::unique_ptr<NoteChannel>& channel) {
            for (const std::vector<int>& notes : positions) {
                for (int pitch : notes) channel->NoteOn(pitch, kVelocity);
                synth.Delay(ticks);
                // Ends the notes at the very tick where the next position starts, leaving no gap
                // between positions.
                for (int pitch : notes) channel->NoteOff(pitch);
            }
        });
    const std::vector<double> onsets = analysis::OnsetTimes(recording);
    ASSERT_EQ(onsets.size(), positions.size());
    for (std::size_t p = 0; p < positions.size(); ++p) {
        // At 50 ticks position 2 is due at 1.667 s, at 36 ticks at 1.2 s. The tolerance of 10 ms
        // is below the 16.7 ms of a tick, so a start one tick off fails.
        EXPECT_NEAR(onsets[p], static_cast<double>(p) * Seconds(ticks), 0.010) << "position " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Tempi, OnsetGrid, ::testing::Values(kDefaultNoteTicks, kFastNoteTicks));

struct Silence {
    const char* name;
    int pitch;
    int velocity;
};

class SilentNote : public ::testing::TestWithParam<Silence> {};

TEST_P(SilentNote, RendersNothing) {
    const Silence note = GetParam();
    const Recording recording = RenderStrikes(kOcarina, {{note.pitch, note.velocity}});
    // The comparison is exact, so even a faint residue in the file counts as sound.
    EXPECT_EQ(analysis::PeakLevel(recording, 0, recording.Seconds()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Notes, SilentNote,
                         ::testing::Values(Silence{"VelocityZero", 60, 0},
                                           Silence{"NegativeVelocity", 60, -5},
                                           Silence{"PitchBelowMidi", -12, kVelocity},
                                           Silence{"PitchAboveMidi", 128, kVelocity}),
                         [](const auto& test) { return std::string(test.param.name); });

// How a sounding note is ended on a sustained instrument.
enum class Ending { VelocityZero, NoteOff, ChannelReleased };

// Each ending is applied after one note length, and two more are rendered after it, 2.5 s in all.
class NoteEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(NoteEnding, StopsTheSound) {
    const Recording recording =
        Render(kOcarina, [&](Synth& synth, std::unique_ptr<NoteChannel>& channel) {
            channel->NoteOn(67, 127);
            synth.Delay(kDefaultNoteTicks);
            switch (GetParam()) {
                case Ending::VelocityZero:
                    channel->NoteOn(67, 0);
                    break;
                case Ending::NoteOff:
                    channel->NoteOff(67);
                    break;
                case Ending::ChannelReleased:
                    // The reference is to Render's own pointer, so this releases the channel while
                    // the renderer goes on rendering.
                    channel.reset();
                    break;
            }
            synth.Delay(2 * kDefaultNoteTicks);
        });
    const double ended = Seconds(kDefaultNoteTicks);
    const float sounding = analysis::PeakLevel(recording, 0.3, ended);
    // The note must be plainly audible first, or the ratio below would say nothing about its
    // ending.
    ASSERT_GT(sounding, 0.05f);
    // Measured from 1.667 s to 2.5 s: the note length in between, from 0.833 s, is left for the
    // release to fade. A hundredth of the peak is 40 dB down.
    EXPECT_LT(analysis::PeakLevel(recording, 2 * ended, 3 * ended), sounding / 100);
}

INSTANTIATE_TEST_SUITE_P(Endings, NoteEnding,
                         ::testing::Values(Ending::VelocityZero, Ending::NoteOff,
                                           Ending::ChannelReleased));

// The strikes are made in order; sounding lists what is left, in ascending pitch.
struct Struck {
    std::vector<Strike> strikes;
    std::vector<int> sounding;
};

class Strikes : public ::testing::TestWithParam<Struck> {};

// Channels have polyphony 2: a third note ends the oldest.
TEST_P(Strikes, LeaveTheirLatestTwoNotesSounding) {
    const Struck struck = GetParam();
    const Recording recording = RenderStrikes(kOcarina, struck.strikes);
    EXPECT_EQ(analysis::PitchesSounding(recording, 0.3, 0.8), struck.sounding);
}

// In the second case 67 ends 60 and then 72 ends 64, which leaves 67 and 72.
INSTANTIATE_TEST_SUITE_P(
    Notes, Strikes,
    ::testing::Values(Struck{{{60}, {64}, {67}}, {64, 67}},
                      Struck{{{60}, {64}, {67}, {72}}, {67, 72}},
                      // A key struck again is still one note, so 60 keeps sounding.
                      Struck{{{60}, {64}, {64}}, {60, 64}},
                      // An ended note leaves room, so 60 keeps sounding.
                      Struck{{{60}, {64}, {64, 0}, {67}}, {60, 67}},
                      // Too loud a note plays as loud as MIDI goes.
                      Struck{{{60, 300}}, {60}}));

// The folder does not exist, so there is nowhere to create the file, and Open must return null
// rather than a renderer that fails later.
TEST(WavRenderer, RefusesAFileItCannotMake) {
    EXPECT_EQ(WavRenderer::Open("/nonexistent-folder/piece.wav"), nullptr);
}

}  // namespace
}  // namespace discant
