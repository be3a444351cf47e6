#include "playback/play_composition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <deque>
#include <optional>

#include "model/piece_edit.h"
#include "tests/support/recording_synth.h"

namespace discant {
namespace {

using testing::RecordingSynth;
using Key = PlaybackView::Key;

// Writes into the same log as the synthesizer, so the order of sound and screen shows.
class TracingView final : public PlaybackView {
  public:
    explicit TracingView(std::vector<std::string>& log) : log_(log) {}
    void Message(std::string_view text) override { log_.push_back("message " + std::string(text)); }
    void ClearMessage() override { log_.push_back("clear"); }
    void ClearKeyboardFocus() override { log_.push_back("focus"); }
    Key ReceiveNextKeyDown(double seconds) override {
        EXPECT_EQ(seconds, 0.001);
        log_.push_back("poll");
        if (keys.empty()) return Key::None;
        const Key key = keys.front();
        keys.pop_front();
        return key;
    }
    void SysBeep(int duration) override { log_.push_back("beep " + std::to_string(duration)); }
    void PlotNextEntryMarker(std::int16_t position, std::int16_t previous) override {
        log_.push_back("marker " + std::to_string(position) + " " + std::to_string(previous));
    }

    std::deque<Key> keys;  // what the polls see, one each

  private:
    std::vector<std::string>& log_;
};

// The lines of a log, or those that begin with `prefix`, as one text: "open; channel 51 2; ...".
std::string Trace(const std::vector<std::string>& log, std::string_view prefix = "") {
    std::string text;
    for (const std::string& line : log) {
        if (!line.starts_with(prefix)) continue;
        if (!text.empty()) text += "; ";
        text += line;
    }
    return text;
}

// A piece as a search or a file leaves it; a pitch of 0 leaves that record empty.
Piece PieceOf(const std::vector<int>& cantus, const std::vector<int>& soprano, bool solved = true) {
    Piece c;
    for (std::size_t i = 0; i < cantus.size(); ++i) {
        const int p = static_cast<int>(i) + 1;
        if (cantus[i] != 0) PutWholeNote(c, kCantusVoice, p, cantus[i]);
        if (i < soprano.size() && soprano[i] != 0)
            PutWholeNote(c, kCounterpointVoice, p, soprano[i]);
    }
    c.lengthOfPiece = static_cast<std::int16_t>(cantus.size());
    c.counterpointShown = solved;
    return c;
}

struct Playback {
    explicit Playback(const Piece& piece) : composition(piece) {}

    Piece composition;
    PlaybackSettings settings;
    PlaybackSwitches switches;
    bool showPartial = false;
    std::vector<std::string> log;
    TracingView view{log};

    std::string Play() {
        playComposition({composition, settings, switches, showPartial}, RecordingSynth::Opener(log),
                        view);
        return Trace(log);
    }
    std::string Only(std::string_view prefix) const { return Trace(log, prefix); }
    std::size_t Count(std::string_view prefix) const {
        return static_cast<std::size_t>(std::ranges::count_if(
            log, [prefix](const std::string& line) { return line.starts_with(prefix); }));
    }
};

constexpr const char* kMessage = "message Press SPACEBAR To Stop Playback";

TEST(PlayComposition, SoundsEachPositionBetweenItsPollAndItsDelay) {
    Playback play{PieceOf({50, 52}, {62, 64})};
    EXPECT_EQ(play.Play(), std::string(kMessage) +
                               "; open; channel 51 2; focus; "
                               "poll; on 62 80; on 50 80; marker 1 0; delay 50; off 62; off 50; "
                               "poll; on 64 80; on 52 80; marker 2 1; delay 50; off 64; off 52; "
                               "marker 1 2; close channel; close; clear");
}

// Which voices sound, and where the soprano sounds, for a two-note piece.
TEST(PlayComposition, VoicesFollowTheSwitchesAndTheSopranoItsOctaves) {
    struct Case {
        const char* name;
        bool solved, showPartial, sopranoOn, bassOn;
        std::int32_t transpose;
        const char* noteOns;
    };
    const Case cases[] = {
        {"both", true, false, true, true, 0, "on 62 80; on 50 80; on 65 80; on 53 80"},
        {"unsolved: cantus", false, false, true, true, 0, "on 50 80; on 53 80"},
        {"partial shown", false, true, true, true, 0, "on 62 80; on 50 80; on 65 80; on 53 80"},
        {"soprano off", true, false, false, true, 0, "on 50 80; on 53 80"},
        {"cantus off", true, false, true, false, 0, "on 62 80; on 65 80"},
        {"both off", true, false, false, false, 0, ""},
        {"octave up", true, false, true, true, 1, "on 74 80; on 50 80; on 77 80; on 53 80"},
        {"octave down", true, false, true, true, -1, "on 50 80; on 50 80; on 53 80; on 53 80"},
        {"beyond MIDI", true, false, true, true, INT_MAX, "on 50 80; on 53 80"},
        {"below MIDI", true, false, true, true, INT_MIN, "on 50 80; on 53 80"},
    };
    for (const Case& k : cases) {
        Playback play{PieceOf({50, 53}, {62, 65}, k.solved)};
        play.showPartial = k.showPartial;
        play.switches.sopranoOn = k.sopranoOn ? 1 : 0;
        play.switches.bassOn = k.bassOn ? 1 : 0;
        play.settings.transpose = k.transpose;
        play.Play();
        EXPECT_EQ(play.Only("on "), k.noteOns) << k.name;
        EXPECT_EQ(play.Count("off "), play.Count("on ")) << k.name;
        EXPECT_EQ(play.Only("marker"), "marker 1 0; marker 2 1; marker 1 2")
            << k.name << ": the marker walks whatever sounds";
    }
}

// A partial soprano with a gap, and a piece longer than the cantus typed since: the empty
// records sound nothing (not MIDI note 0), and the positions still take their time.
TEST(PlayComposition, APositionWithoutANoteIsSilent) {
    Playback play{PieceOf({50, 52, 53, 0, 0}, {62, 0, 65}, false)};
    play.showPartial = true;
    play.settings.transpose = 1;
    play.Play();
    EXPECT_EQ(play.Only("on "), "on 74 80; on 50 80; on 52 80; on 77 80; on 53 80");
    EXPECT_EQ(play.Count("delay"), 5u);
    EXPECT_EQ(play.log.end()[-4], "marker 1 5");
}

TEST(PlayComposition, NothingToPlayOnlyEmptiesTheMessageLine) {
    Playback unsolved{PieceOf({0, 52}, {62, 64}, false)};
    EXPECT_EQ(unsolved.Play(), "clear");
    Playback empty{Piece{}};
    EXPECT_EQ(empty.Play(), "clear");
}

TEST(PlayComposition, WithoutSynthesizerOrChannelTheMessageShowsAndGoes) {
    const Piece piece = PieceOf({50, 52}, {62, 64});
    std::vector<std::string> log;
    TracingView view(log);
    playComposition(
        {piece, {}, {}, false}, [] { return std::unique_ptr<Synth>(); }, view);
    EXPECT_EQ(Trace(log), std::string(kMessage) + "; clear");

    log.clear();
    playComposition({piece, {}, {}, false}, SynthOpener(), view);
    EXPECT_EQ(Trace(log), std::string(kMessage) + "; clear");

    log.clear();
    playComposition({piece, {}, {}, false}, RecordingSynth::Opener(log, false), view);
    EXPECT_EQ(Trace(log), std::string(kMessage) + "; open; channel 51 2; close; clear");
}

// The space bar, pressed while the third of five positions sounds, is seen by the poll before
// the fourth: the fourth still sounds, the fifth does not.
TEST(PlayComposition, TheSpaceBarStopsAfterTheNextPosition) {
    Playback play{PieceOf({50, 52, 53, 55, 57}, {62, 64, 65, 67, 69})};
    play.view.keys = {Key::None, Key::None, Key::None, Key::SpaceBar};
    play.Play();
    EXPECT_EQ(play.Count("delay"), 4u);
    EXPECT_EQ(play.Count("on 69"), 0u);
    EXPECT_EQ(play.Count("beep"), 0u);
    EXPECT_EQ(Trace({play.log.end() - 5, play.log.end()}),
              "off 55; marker 1 4; close channel; close; clear");
}

// Stopped right away, the first position sounds and the marker stays on it: removing it from
// the position it returns to would leave no marker at all.
TEST(PlayComposition, AfterOnePositionTheMarkerStaysAtTheFirst) {
    Playback stopped{PieceOf({50, 52, 53}, {62, 64, 65})};
    stopped.view.keys = {Key::SpaceBar};
    stopped.Play();
    EXPECT_EQ(stopped.Only("marker"), "marker 1 0; marker 1 0");
    EXPECT_EQ(stopped.Count("delay"), 1u);

    Playback single{PieceOf({50}, {62})};
    single.Play();
    EXPECT_EQ(single.Only("marker"), "marker 1 0; marker 1 0");
}

// Each beep answers the poll just before it.
TEST(PlayComposition, OtherKeysBeepOncePerPositionAndPlayOn) {
    Playback play{PieceOf({50, 52, 53, 55}, {62, 64, 65, 67})};
    play.view.keys = {Key::Other, Key::Other, Key::None, Key::Other};
    play.Play();
    EXPECT_EQ(play.Count("delay"), 4u);
    std::vector<std::string> polls;
    for (std::size_t i = 0; i + 1 < play.log.size(); ++i) {
        if (play.log[i] == "poll") polls.push_back(play.log[i + 1]);
    }
    EXPECT_EQ(Trace(polls), "beep 30; beep 30; on 65 80; beep 30");
}

// lengthOfPiece 0 with a typed cantus: nothing sounds and the marker is painted at position 1.
TEST(PlayComposition, ANoteTypedButNeverSolvedGivesAnEmptyPlayback) {
    Piece c = PieceOf({50}, {});
    c.lengthOfPiece = 0;
    Playback play{c};
    EXPECT_EQ(play.Play(), std::string(kMessage) +
                               "; open; channel 51 2; focus; marker 1 0; close channel; close; "
                               "clear");
}

TEST(PlayComposition, SettingsReachTheSynthesizer) {
    Playback play{PieceOf({50}, {62})};
    play.settings = {.tempo = 7, .velocity = 0, .instrument = 13};
    play.Play();
    EXPECT_EQ(play.Only("channel"), "channel 13 2");
    EXPECT_EQ(play.Only("delay"), "delay 514");
    EXPECT_EQ(play.Count("on "), 0u) << "velocity 0 ends a note rather than starting one";
}

// Three bars of second and fourth species above D4 F4 E4: a half rest, A4 tied over the barline,
// two quarters, the final.
discant::Piece SyncopatedPiece(CantusPlace cantusPlace = CantusPlace::Lower) {
    discant::Piece piece;
    piece.species = 5;
    piece.cantusPlace = cantusPlace;
    const int octave = cantusPlace == CantusPlace::Lower ? 0 : -24;
    for (int bar = 1; bar <= 3; ++bar) {
        const int pitch = std::array{62, 65, 64}[static_cast<std::size_t>(bar - 1)];
        piece.voices[kCantusVoice].push_back(WholeNote(bar, pitch, SharpSpelling(pitch)));
    }
    const std::array<std::array<int, 3>, 5> counterpoint = {
        {{4, 4, 69}, {8, 4, 69}, {12, 2, 74}, {14, 2, 72}, {16, 8, 74}}};  // onset, length, pitch
    for (const auto& [onset, length, pitch] : counterpoint) {
        const int moved = pitch + octave;
        piece.voices[kCounterpointVoice].push_back(
            {onset, length, static_cast<std::int16_t>(moved), SharpSpelling(moved), false});
    }
    piece.voices[kCounterpointVoice][0].tie = true;
    piece.lengthOfPiece = 3;
    piece.playHead = 4;
    piece.counterpointShown = true;
    return piece;
}

// Every note sounds from its onset for its length, a tied note as one; the steps of a bar add up
// to the bar's note length, and the marker moves once a bar.
TEST(PlayComposition, EveryNoteSoundsAtItsLengthAndATiedNoteAsOne) {
    Playback play{SyncopatedPiece()};
    play.settings.tempo = 60;  // a bar a second: 60 ticks
    EXPECT_EQ(play.Play(), std::string(kMessage) +
                               "; open; channel 51 2; focus; "
                               "poll; on 62 80; marker 1 0; delay 30; "
                               "poll; on 69 80; delay 30; off 62; "
                               "poll; on 65 80; marker 2 1; delay 30; off 69; "
                               "poll; on 74 80; delay 15; off 74; "
                               "poll; on 72 80; delay 15; off 72; off 65; "
                               "poll; on 74 80; on 64 80; marker 3 2; delay 60; off 74; off 64; "
                               "marker 1 3; close channel; close; clear");
    // At a tempo whose bar is no multiple of eight, the steps still fill each bar exactly.
    Playback slow{SyncopatedPiece()};
    slow.settings.tempo = 70;  // 51 ticks a bar
    slow.Play();
    EXPECT_EQ(slow.Only("delay"), "delay 26; delay 25; delay 26; delay 12; delay 13; delay 51");
}

TEST(PlayComposition, TheUpperVoiceSoundsFirstAndAStopEndsTheNoteThatIsHeld) {
    Playback below{SyncopatedPiece(CantusPlace::Upper)};
    below.settings.transpose = 1;  // the counterpoint, wherever it stands
    below.Play();
    EXPECT_EQ(below.Only("on "),
              "on 62 80; on 57 80; on 65 80; on 62 80; on 60 80; on 64 80; on 62 80");
    // Stopped at the poll of the second step: it sounds, and the tied A4 ends with the piece.
    Playback stopped{SyncopatedPiece()};
    stopped.view.keys = {Key::None, Key::SpaceBar};
    stopped.Play();
    EXPECT_EQ(stopped.Only("o"), "open; on 62 80; on 69 80; off 62; off 69");
    EXPECT_EQ(stopped.Only("marker"), "marker 1 0; marker 1 0");
}

TEST(NoteLength, IsTheTempoGridLimitedToTenSeconds) {
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {72, 50}, {7, 514}, {60, 60},      {6, 600},  {5, 600},  {1, 600},
        {0, 50},  {-1, 50}, {INT_MIN, 50}, {3600, 1}, {3601, 0}, {INT_MAX, 0},
    };
    for (const auto& [tempo, ticks] : cases) EXPECT_EQ(NoteLengthTicks(tempo), ticks) << tempo;
}

}  // namespace
}  // namespace discant
