#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "playback/live_synth.h"
#include "playback/wav_renderer.h"

namespace discant {
namespace {

namespace fs = std::filesystem;

enum class Unusable { Missing, NotASoundFont, AFolder };

// Points DISCANT_SOUNDFONT at something unusable and opens three times; true when every opening
// failed and no WAV file was made.
bool EveryOpeningFails(Unusable kind) {
    const std::string stem = ::testing::TempDir() + "discant-" + std::to_string(getpid());
    const std::string soundFont = stem + ".sf2", wav = stem + ".wav";
    switch (kind) {
        case Unusable::Missing:
            break;
        case Unusable::NotASoundFont:
            std::ofstream(soundFont) << "RIFF, but not sfbk\n";
            break;
        case Unusable::AFolder:
            fs::create_directory(soundFont);
            break;
    }
    setenv("DISCANT_SOUNDFONT", soundFont.c_str(), 1);
    const bool refused = WavRenderer::Open(wav) == nullptr && OpenLiveSynth() == nullptr &&
                         WavRenderer::Open(wav) == nullptr;
    const bool noFile = !fs::exists(wav);
    fs::remove_all(soundFont);
    return refused && noFile;
}

class UnusableSoundFontDeathTest : public ::testing::TestWithParam<Unusable> {};

// In a child process, whose stderr the death test sees: one line for all three openings.
TEST_P(UnusableSoundFontDeathTest, FailsEveryOpeningAndIsReportedOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(EveryOpeningFails(GetParam()) ? 0 : 1), ::testing::ExitedWithCode(0),
                "^discant: no usable SoundFont at [^\n]+\\.sf2[^\n]*\n$");
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableSoundFontDeathTest,
                         ::testing::Values(Unusable::Missing, Unusable::NotASoundFont,
                                           Unusable::AFolder));

}  // namespace
}  // namespace discant
