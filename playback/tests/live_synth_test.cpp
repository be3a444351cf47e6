#include "playback/live_synth.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace discant {
namespace {

namespace fs = std::filesystem;

enum class Outcome { Opens, Fails, Either };

struct LiveCase {
    const char* name;
    LiveSynthOptions options;
    Outcome outcome;
};

// Opens a live synth in a fresh folder of its own, plays a note if it opened, and tells whether
// the outcome was as expected and FluidSynth's file driver left nothing behind.
bool OpensAsExpectedAndWritesNoFile(const LiveCase& live) {
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("discant-live-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    bool opened = false;
    if (const std::unique_ptr<Synth> synth = OpenLiveSynth(live.options)) {
        opened = true;
        if (const std::unique_ptr<NoteChannel> channel = synth->NewNoteChannel(51, 2)) {
            channel->NoteOn(60, 80);
            synth->Delay(2);
            channel->NoteOff(60);
        }
    }
    const bool wroteNothing = fs::is_empty(folder);
    fs::current_path(before);
    fs::remove_all(folder);
    const bool expected =
        live.outcome == Outcome::Either || opened == (live.outcome == Outcome::Opens);
    return expected && wroteNothing;
}

class LiveSynthDeathTest : public ::testing::TestWithParam<LiveCase> {};

// A child process, whose stderr the death test sees: opening prints nothing, whether it
// succeeds or not. The machines that run the tests have no sound card.
TEST_P(LiveSynthDeathTest, OpensOrFailsWithoutAWord) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(OpensAsExpectedAndWritesNoFile(GetParam()) ? 0 : 1),
                ::testing::ExitedWithCode(0), "^$");
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, LiveSynthDeathTest,
    ::testing::Values(LiveCase{"DefaultDriver", {}, Outcome::Either},
                      LiveCase{"AlsaNullDevice", {"alsa", "null", {}}, Outcome::Opens},
                      LiveCase{"MissingAlsaCard", {"alsa", "hw:99", {}}, Outcome::Fails},
                      LiveCase{"UnknownDriver", {"nonesuch", "", {}}, Outcome::Fails},
                      LiveCase{"FileDriverRefused", {"file", "", {}}, Outcome::Fails}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LiveSynth, DelaySleepsItsTicks) {
    const std::unique_ptr<Synth> synth = OpenLiveSynth({"alsa", "null", {}});
    ASSERT_NE(synth, nullptr);
    const auto start = std::chrono::steady_clock::now();
    synth->Delay(3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(LiveSynth, DelayWaitsThroughTheWaitItIsGiven) {
    std::vector<std::uint32_t> waits;
    const std::unique_ptr<Synth> synth =
        OpenLiveSynth({"alsa", "null", [&](std::uint32_t ticks) { waits.push_back(ticks); }});
    ASSERT_NE(synth, nullptr);
    synth->Delay(50);
    synth->Delay(0);
    EXPECT_EQ(waits, (std::vector<std::uint32_t>{50, 0}));
}

}  // namespace
}  // namespace discant
