// Playback through the program: "play", the space bar, "Auto" and automatic play after a solve,
// with what the main window shows meanwhile.

#include <gtest/gtest.h>

#include <algorithm>

#include "playback/play_composition.h"
#include "tests/support/fux_examples.h"
#include "tests/support/recording_synth.h"
#include "tests/support/score_marks.h"
#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::Fill;
using testing::Join;
using testing::Mark;
using testing::RecordingSynth;
using testing::StartedApp;
using testing::Text;

const Mark kMessage = Text(pressAnyKeyMessage, "Times-Roman", 16, {250, 70}, kRed);
const Mark kMessageCleared = Fill(messageArea, kWhite);

Mark Marker(int position, RGBA color) {
    return Fill({40.0 * position + 44, 250, 2, 10}, color);
}

class PlaybackCommandsTest : public ::testing::Test, public StartedApp {
  protected:
    PlaybackCommandsTest() { app.openSynth = RecordingSynth::Opener(sound); }
    ~PlaybackCommandsTest() override {
        EXPECT_EQ(toolkit.DrawingFaults(), 0);
        app.playback.Stop();  // its synthesizer writes to `sound`, which goes first
    }

    // Ion3, nine notes from C3, loaded and not solved: only the cantus sounds.
    void LoadSample() {
        toolkit.ChooseMenuItem("Ion3");
        toolkit.ClearLogs();
        sound.clear();
    }
    void PlayToTheEnd() {
        while (toolkit.RunNextTimer()) {
        }
    }
    long Count(std::string_view prefix) const {
        return std::ranges::count_if(
            sound, [prefix](const std::string& line) { return line.starts_with(prefix); });
    }

    std::vector<std::string> sound;
};

TEST_F(PlaybackCommandsTest, PlayShowsTheMessageWalksTheMarkerAndTakesTheMessageAway) {
    LoadSample();
    EXPECT_EQ(toolkit.ChooseMenuItem("play"), noErr);
    EXPECT_EQ(Count("on "), 1) << "the first note sounds, the rest wait for the event loop";
    EXPECT_TRUE(app.playback.Playing());
    EXPECT_EQ(Main().focusClears, 1) << "the entry field loses the keyboard";
    PlayToTheEnd();
    EXPECT_EQ(Count("on "), 9);
    EXPECT_EQ(Count("off "), 9);
    EXPECT_EQ(sound[2], "on 48 80");
    EXPECT_EQ(Count("delay"), 0) << "nothing blocks";
    EXPECT_EQ(toolkit.clock, 9u * 833) << "50 ticks a note at the default tempo";
    EXPECT_FALSE(app.playback.Playing());
    EXPECT_EQ(sound.back(), "close");

    std::vector<Mark> walk = {Marker(1, kDarkGreen)};
    for (int p = 2; p <= 9; ++p) {
        walk.push_back(Marker(p, kDarkGreen));
        walk.push_back(Marker(p - 1, kWhite));
    }
    EXPECT_EQ(Main().canvas.marks,
              Join({{kMessageCleared, kMessage},
                    walk,
                    {Marker(1, kDarkGreen), Marker(9, kWhite), kMessageCleared}}));
    EXPECT_EQ(app.messageLine, "");
    EXPECT_TRUE(toolkit.beeps.empty());
}

// A piece of any species plays on the event loop step by step: a timer ends each step when the
// next begins, a tied note sounds on over the barline, and the marker moves once a bar. Fux's
// fourth species: a step every half note, a bar of 50 ticks.
TEST_F(PlaybackCommandsTest, APieceOfAnySpeciesPlaysStepByStepOnTheEventLoop) {
    Piece syncopated;
    for (const testing::FuxExample& example : testing::FuxExamples())
        if (example.figure == "73") syncopated = example.piece;
    toolkit.ClearLogs();
    app.playback.Start(RecordingSynth::Opener(sound)(),
                       PieceToSound({syncopated, app.settings, app.switches}));
    std::vector<int> bars = {app.playback.Position()};
    while (toolkit.RunNextTimer()) bars.push_back(app.playback.Position());
    EXPECT_EQ(toolkit.clock, 20u * 416 + 833) << "twenty half notes of 25 ticks, the final of 50";
    EXPECT_EQ(bars, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4,  5,  5,  6,
                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 0}));
    EXPECT_EQ(Count("on "), 11 + 20 - 8) << "eleven whole notes, twenty halves, eight ties";
    EXPECT_EQ(Count("off "), Count("on "));
    std::vector<Mark> walk = {Marker(1, kDarkGreen)};
    for (int p = 2; p <= 11; ++p) {
        walk.push_back(Marker(p, kDarkGreen));
        walk.push_back(Marker(p - 1, kWhite));
    }
    EXPECT_EQ(Main().canvas.marks,
              Join({{kMessageCleared, kMessage},
                    walk,
                    {Marker(1, kDarkGreen), Marker(11, kWhite), kMessageCleared}}));
}

// Play and the space bar start the piece and, while it plays, stop it at once: the notes that
// sound end, the marker goes back and the next note never comes.
TEST_F(PlaybackCommandsTest, PlayAndTheSpaceBarStartAndStop) {
    LoadSample();
    EXPECT_EQ(toolkit.SendKey(&Main(), {u' ', kSpaceBarKeyCode}), noErr);
    toolkit.RunNextTimer();
    toolkit.RunNextTimer();
    EXPECT_EQ(app.playback.Position(), 3);
    EXPECT_EQ(toolkit.SendKey(&Main(), {u' ', kSpaceBarKeyCode}), noErr);
    EXPECT_FALSE(app.playback.Playing());
    EXPECT_EQ(app.playback.Position(), 0);
    EXPECT_TRUE(toolkit.timers.empty());
    EXPECT_EQ(Count("on "), 3);
    EXPECT_EQ(sound.end()[-2], "close channel") << "the channel ends the note that sounds";
    EXPECT_EQ(sound.back(), "close");
    EXPECT_EQ(Main().canvas.marks.end()[-3], Marker(1, kDarkGreen));
    EXPECT_EQ(Main().canvas.marks.end()[-2], Marker(3, kWhite));

    toolkit.ChooseMenuItem("play");
    EXPECT_TRUE(app.playback.Playing());
    toolkit.ChooseMenuItem("play");
    EXPECT_FALSE(app.playback.Playing());
}

// While the piece plays the program takes commands as ever; a change to the piece stops it, and
// so does quitting.
TEST_F(PlaybackCommandsTest, AChangeToThePieceStopsThePlayback) {
    LoadSample();
    toolkit.ChooseMenuItem("play");
    toolkit.ChooseMenuItem("intH");
    EXPECT_TRUE(app.playback.Playing()) << "an option is no change to the piece";
    toolkit.Command("Oct+");
    EXPECT_FALSE(app.playback.Playing());
    toolkit.ChooseMenuItem("play");
    toolkit.saveAnswers = {SaveAnswer::Discard};
    toolkit.ChooseMenuItem("quit");
    EXPECT_FALSE(app.playback.Playing());
    EXPECT_TRUE(toolkit.quitRequested);
}

TEST_F(PlaybackCommandsTest, AutoMarksItsItemAndPlaysAfterEverySuccessfulSolve) {
    toolkit.ChooseMenuItem("Ion3");
    EXPECT_EQ(toolkit.ChooseMenuItem("Auto"), noErr);
    EXPECT_EQ(app.switches.autoPlay, 1);
    EXPECT_EQ(toolkit.checkCalls.back(), (testing::RecordingToolkit::Check{5, 6, true}));
    EXPECT_TRUE(toolkit.MenuChecks().at("Auto"));

    toolkit.Command("Conv");
    ASSERT_EQ(app.piece.counterpointShown, 1);
    EXPECT_TRUE(app.playback.Playing()) << "the solve's own playback goes on";
    EXPECT_TRUE(app.messageLine.starts_with("One of ")) << app.messageLine;
    PlayToTheEnd();
    EXPECT_EQ(Count("on "), 18) << "both voices";

    sound.clear();
    EXPECT_EQ(toolkit.ChooseMenuItem("Auto"), noErr);
    EXPECT_EQ(app.switches.autoPlay, 0);
    EXPECT_EQ(toolkit.checkCalls.back(), (testing::RecordingToolkit::Check{5, 6, false}));
    toolkit.Command("Ion3");
    toolkit.Command("Conv");
    EXPECT_TRUE(sound.empty());
}

// A machine without a sound device: nothing sounds and nothing waits; the message line says why,
// with a beep. The marker does not move.
TEST_F(PlaybackCommandsTest, WithoutASoundDeviceTheMessageSaysWhy) {
    LoadSample();
    app.openSynth = [this] {
        app.soundFailure = "the sound device could not be opened";
        return std::unique_ptr<Synth>();
    };
    EXPECT_EQ(toolkit.ChooseMenuItem("play"), noErr);
    EXPECT_EQ(app.messageLine, "No sound output: the sound device could not be opened");
    EXPECT_EQ(toolkit.beeps, std::vector<int>{30});
    EXPECT_FALSE(app.playback.Playing());
    EXPECT_EQ(Main().focusClears, 0);
}

// Settings changed in the preferences window take effect at the next playback.
TEST_F(PlaybackCommandsTest, TheNextPlaybackUsesTheNewPreferences) {
    LoadSample();
    toolkit.ChooseMenuItem("pref");
    auto& prefs = toolkit.Latest("PrefsWindow");
    prefs.ControlAt({"PREF", 128}).SetText("7");
    prefs.ControlAt({"PREF", 130}).Choose(13);
    prefs.ControlAt({"PREF", 134}).SendOwnCommand();
    toolkit.ChooseMenuItem("play");
    EXPECT_EQ(sound[1], "channel 13 2");
    ASSERT_EQ(toolkit.timers.size(), 1u);
    EXPECT_EQ(toolkit.timers.begin()->second.due, 514u * 1000 / 60) << "514 ticks at tempo 7";
}

}  // namespace
}  // namespace discant
