// Playback through the program: "play", the space bar, "Auto" and automatic play after a solve,
// with what the main window shows meanwhile.

#include <gtest/gtest.h>

#include <algorithm>

#include "playback/play_composition.h"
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
    ~PlaybackCommandsTest() override { EXPECT_EQ(toolkit.DrawingFaults(), 0); }

    // Ion3, nine notes from C3, loaded and not solved: only the cantus sounds.
    void LoadSample() {
        toolkit.ChooseMenuItem("Ion3");
        toolkit.ClearLogs();
        sound.clear();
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
    EXPECT_EQ(Count("on "), 9);
    EXPECT_EQ(sound[2], "on 48 80");
    EXPECT_EQ(Count("delay 50"), 9);
    EXPECT_EQ(Main().focusClears, 1) << "the entry field loses the keyboard";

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

TEST_F(PlaybackCommandsTest, TheSpaceBarInTheMainWindowPlays) {
    LoadSample();
    EXPECT_EQ(toolkit.SendKey(&Main(), {u' ', kSpaceBarKeyCode}), noErr);
    EXPECT_EQ(Count("delay"), 9);
}

// One key is taken before each position: another key beeps, the space bar ends the piece after
// the position it was seen before.
TEST_F(PlaybackCommandsTest, KeysTypedWhilePlayingBeepOrStop) {
    LoadSample();
    toolkit.pendingKeys = {{u'a', 0}, {u'b', 11}, {u' ', kSpaceBarKeyCode}, {u'c', 8}};
    toolkit.ChooseMenuItem("play");
    EXPECT_EQ(Count("delay"), 3);
    EXPECT_EQ(toolkit.beeps, (std::vector<int>{30, 30}));
    EXPECT_EQ(toolkit.pendingKeys.size(), 1u) << "the key after the space bar waits";
    EXPECT_EQ(Main().canvas.marks.end()[-3], Marker(1, kDarkGreen));
    EXPECT_EQ(Main().canvas.marks.end()[-2], Marker(3, kWhite));
}

TEST_F(PlaybackCommandsTest, AutoMarksItsItemAndPlaysAfterEverySuccessfulSolve) {
    toolkit.ChooseMenuItem("Ion3");
    EXPECT_EQ(toolkit.ChooseMenuItem("Auto"), noErr);
    EXPECT_EQ(app.switches.autoPlay, 1);
    EXPECT_EQ(toolkit.checkCalls.back(), (testing::RecordingToolkit::Check{5, 6, true}));
    EXPECT_TRUE(toolkit.MenuChecks().at("Auto"));

    toolkit.Command("Conv");
    ASSERT_EQ(app.composition.solutionFound, 1);
    EXPECT_EQ(Count("on "), 18) << "both voices";
    EXPECT_TRUE(app.messageLine.starts_with("One of ")) << app.messageLine;

    sound.clear();
    EXPECT_EQ(toolkit.ChooseMenuItem("Auto"), noErr);
    EXPECT_EQ(app.switches.autoPlay, 0);
    EXPECT_EQ(toolkit.checkCalls.back(), (testing::RecordingToolkit::Check{5, 6, false}));
    toolkit.Command("Ion3");
    toolkit.Command("Conv");
    EXPECT_TRUE(sound.empty());
}

// A machine without a sound device: nothing sounds, nothing waits, no beep, and the message goes
// as it came. The marker does not move.
TEST_F(PlaybackCommandsTest, WithoutASoundDeviceTheMessageShowsAndGoes) {
    LoadSample();
    app.openSynth = [] { return std::unique_ptr<Synth>(); };
    EXPECT_EQ(toolkit.ChooseMenuItem("play"), noErr);
    EXPECT_EQ(Main().canvas.marks, (std::vector<Mark>{kMessageCleared, kMessage, kMessageCleared}));
    EXPECT_EQ(app.messageLine, "");
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_EQ(Main().focusClears, 0);
}

// Settings changed in the preferences window take effect at the next playback.
TEST_F(PlaybackCommandsTest, TheNextPlaybackUsesTheNewPreferences) {
    LoadSample();
    toolkit.ChooseMenuItem("pref");
    auto& prefs = toolkit.Latest("PrefsWindow");
    prefs.ControlAt({"PREF", 128}).SetText("7");
    prefs.ControlAt({"PREF", 130}).SetText("13");
    prefs.ControlAt({"PREF", 134}).SendOwnCommand();
    toolkit.ChooseMenuItem("play");
    EXPECT_EQ(sound[1], "channel 13 2");
    EXPECT_EQ(sound[3], "delay 514");
}

}  // namespace
}  // namespace discant
