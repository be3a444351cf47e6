// Playback and the preferences as a person meets them: set in the preferences window, heard in
// what the program plays (written to a file with --audio-out), kept across a restart.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "playback/tests/audio_analysis.h"
#include "tests/e2e/script_run.h"

namespace discant::testing {
namespace {

// The Marimba at tempo 60: one second a position, clear pitches.
constexpr const char* kMarimbaAtSixty = R"(
command pref
text PREF 128 60
value PREF 130 13
click PREF 134
)";

ScriptOptions Arguments(std::vector<std::string> arguments) {
    ScriptOptions options;
    options.arguments = std::move(arguments);
    return options;
}

ScriptOptions Environment(std::vector<std::string> environment) {
    ScriptOptions options;
    options.environment = std::move(environment);
    return options;
}

std::vector<int> Sounding(const analysis::Recording& recording, int position) {
    const double start = position - 1;
    return analysis::PitchesSounding(recording, start + 0.25, start + 1.0);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A solved sample played with "play", then again stopped by the space bar: keys typed while it
// plays are taken one a position, the space bar ends it after the position it was seen before.
TEST(PlaybackScript, WhatThePlayCommandSoundsAndTheSpaceBarStops) {
    const ScriptRun run = RunScript(std::string(kMarimbaAtSixty) + R"(
command Ion3
value ZELQ 138 1
command Conv
command play
state played.json
press 97
press 98
press 32
command play
state stopped.json
)",
                                    Arguments({"--audio-out", "played.wav"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto played = run.State("played.json");
    ASSERT_EQ(played["solutionFound"], 1);
    EXPECT_EQ(played["message"], "") << "the message goes when the piece ends";
    EXPECT_EQ(played["beeps"], 0);

    const auto recording = analysis::ReadRecording(run.File("played.wav").string());
    ASSERT_TRUE(recording);
    EXPECT_DOUBLE_EQ(recording->Seconds(), 9 + 3) << "nine positions, then three";
    for (int p = 1; p <= 9; ++p) {
        const int cantus = played["note"][p][0]["pitch"], soprano = played["note"][p][1]["pitch"];
        EXPECT_EQ(Sounding(*recording, p), (std::vector<int>{cantus, soprano})) << p;
    }
    EXPECT_EQ(Sounding(*recording, 10), Sounding(*recording, 1)) << "played again from the start";

    const auto stopped = run.State("stopped.json");
    EXPECT_EQ(stopped["beeps"], 2) << "one beep for each other key";
    EXPECT_EQ(stopped["message"], "");
}

// A soprano the student writes against a typed cantus, never solved, sounds with it.
TEST(PlaybackScript, ASopranoWrittenByHandSounds) {
    const ScriptRun run = RunScript(std::string(kMarimbaAtSixty) + R"(
text ZELQ 128 C
command Add
text ZELQ 128 E
command Add
text ZELQ 128 D
command Add
value ZELQ 139 2
text ZELQ 128 E1
command Add
text ZELQ 128 G1
command Add
command play
state played.json
)",
                                    Arguments({"--audio-out", "played.wav"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.State("played.json")["beeps"], 0);
    const auto recording = analysis::ReadRecording(run.File("played.wav").string());
    ASSERT_TRUE(recording);
    EXPECT_DOUBLE_EQ(recording->Seconds(), 3);
    EXPECT_EQ(Sounding(*recording, 1), (std::vector<int>{48, 64}));
    EXPECT_EQ(Sounding(*recording, 2), (std::vector<int>{52, 67}));
    EXPECT_EQ(Sounding(*recording, 3), (std::vector<int>{50}));
}

// The live synthesizer on an ALSA device: "null" plays into nothing, its notes waiting through
// the program's own delay; "hw:99", a card that is not there, is a machine without sound (as the
// test machines are), where the message shows and goes. Nothing hangs either way. The key poll,
// which only a playing piece makes, answers the key typed meanwhile with a beep.
TEST(PlaybackScript, TheLivePathWithAndWithoutASoundDevice) {
    for (const auto& [device, sounds] : {std::pair{"null", true}, std::pair{"hw:99", false}}) {
        const ScriptRun run =
            RunScript(R"(
command pref
text PREF 128 600
click PREF 134
command Ion3
key 32
wait 30
state playing.json
key 32
state stopped.json
)",
                      Environment({"DISCANT_AUDIO_DRIVER=alsa",
                                   std::string("DISCANT_AUDIO_DEVICE=") + device}));
        ASSERT_EQ(run.status, 0) << device << run.err;
        const auto playing = run.State("playing.json");
        const auto stopped = run.State("stopped.json");
        EXPECT_EQ(playing["playing"], sounds) << device;
        EXPECT_EQ(stopped["playing"], false) << device;
        EXPECT_EQ(stopped["message"], sounds ? ""
                                             : "No sound output: the sound device could not "
                                               "be opened")
            << device;
        EXPECT_EQ(stopped["beeps"], sounds ? 0 : 2) << device << ": each space bar tries";
        EXPECT_EQ(stopped["lengthOfPiece"], 9) << device;
        EXPECT_EQ(run.err.find("SoundFont"), std::string::npos) << run.err;
    }
}

// The silent output keeps real time: the marker walks at the tempo, the window answers while the
// piece plays, and Stop ends it at once.
TEST(PlaybackScript, TheSilentOutputPlaysInRealTime) {
    const ScriptRun run = RunScript(R"(
command pref
text PREF 128 120
click PREF 134
command Ion3
command play
wait 1200
state walking.json
command intH
text ZELQ 128 G
state live.json
command play
state stopped.json
command play
command Conv
state solved.json
)",
                                    Environment({"DISCANT_AUDIO_DRIVER=null"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto walking = run.State("walking.json");
    EXPECT_EQ(walking["playing"], true);
    // 500 ms a note at 120 notes a minute: the third note sounds after 1200 ms, or an earlier one
    // on a busy machine, but never a later one.
    EXPECT_GE(walking["playPosition"], 2);
    EXPECT_LE(walking["playPosition"], 3);
    const auto live = run.State("live.json");
    EXPECT_EQ(live["showHIntervals"], true);
    EXPECT_EQ(live["entryText"], "G");
    EXPECT_EQ(live["playing"], true);
    EXPECT_EQ(run.State("stopped.json")["playing"], false);
    EXPECT_EQ(run.State("solved.json")["playing"], false) << "Solve stops the playback first";
}

TEST(PreferencesScript, SettingsSurviveARestart) {
    const ScriptRun first = RunScript(R"(
command pref
text PREF 128 96
text PREF 129 100
value PREF 130 13
click PREF 131
click PREF 133
click PREF 134
state set.json
)");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto set = first.State("set.json");
    EXPECT_EQ(set["tempo"], 96);
    EXPECT_FALSE(set["windows"]["PrefsWindow"]) << "OK hides the window";
    const std::filesystem::path config = first.dir / "config";
    EXPECT_NE(ReadFile(config / "Discant" / "Discant.ini").find("TEMPO=96"), std::string::npos);

    const ScriptRun second = RunScript("command pref\nstate again.json\n",
                                       Environment({"XDG_CONFIG_HOME=" + config.string()}));
    ASSERT_EQ(second.status, 0) << second.err;
    const auto again = second.State("again.json");
    EXPECT_EQ(again["tempo"], 96);
    EXPECT_EQ(again["velocity"], 100);
    EXPECT_EQ(again["instrument"], 13);
    EXPECT_EQ(again["transpose"], 1);
    EXPECT_EQ(again["startupTools"], 1);
    EXPECT_TRUE(again["drawerOpen"]) << "the drawer opens at start-up";
    EXPECT_TRUE(again["windows"]["PrefsWindow"]);
}

// A store edited by hand: a value that is not a number falls back alone and is written back; a
// store without "TEMPO" is taken for none at all.
TEST(PreferencesScript, AStoreEditedByHand) {
    const auto startWith = [](const std::string& ini) {
        const std::filesystem::path config =
            std::filesystem::temp_directory_path() /
            ("discant-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(std::hash<std::string>{}(ini)));
        std::filesystem::create_directories(config / "Discant");
        std::ofstream(config / "Discant" / "Discant.ini") << ini;
        const ScriptRun run =
            RunScript("state start.json\n", Environment({"XDG_CONFIG_HOME=" + config.string()}));
        EXPECT_EQ(run.status, 0) << run.err;
        std::pair result{run.State("start.json"), ReadFile(config / "Discant" / "Discant.ini")};
        std::filesystem::remove_all(config);
        return result;
    };
    const auto [mixed, mixedAfter] =
        startWith("[General]\nTEMPO=100\nVELOCITY=loud\nINSTRUMENT=13\n");
    EXPECT_EQ(mixed["tempo"], 100);
    EXPECT_EQ(mixed["velocity"], 80);
    EXPECT_EQ(mixed["instrument"], 13);
    EXPECT_NE(mixedAfter.find("VELOCITY=80"), std::string::npos) << mixedAfter;

    const auto [noTempo, noTempoAfter] = startWith("[General]\nVELOCITY=100\nINSTRUMENT=13\n");
    EXPECT_EQ(noTempo["velocity"], 80);
    EXPECT_EQ(noTempo["instrument"], 51);
    EXPECT_NE(noTempoAfter.find("VELOCITY=80"), std::string::npos) << noTempoAfter;
}

// Settings that cannot be kept for the next start (here the folder they would go in is a file)
// are told at OK, with the beep; they hold for this run all the same.
TEST(PreferencesScript, SettingsThatCannotBeKeptAreTold) {
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() /
        ("discant-prefs-unwritable-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(config);
    std::ofstream(config / "Discant") << "not a folder";
    const ScriptRun run =
        RunScript("command pref\ntext PREF 128 96\nclick PREF 134\nstate set.json\n",
                  Environment({"XDG_CONFIG_HOME=" + config.string()}));
    std::filesystem::remove_all(config);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto set = run.State("set.json");
    EXPECT_EQ(set["tempo"], 96);
    EXPECT_EQ(set["beeps"], 1);
    EXPECT_EQ(set["message"],
              "The settings can't be kept for the next start: their file can't be written");
}

}  // namespace
}  // namespace discant::testing
