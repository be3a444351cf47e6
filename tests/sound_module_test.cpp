// The sound module, loaded by the program at its first playback: found in the build tree and
// loaded once; a place without it, or with something else there, gives the sentence the message
// line shows, never a crash.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/sound_module_loader.h"

namespace discant {
namespace {

namespace fs = std::filesystem;

class SoundModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "discant-sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// A library of the system, loaded already: the one that holds cos().
std::string SomeOtherLibrary() {
    Dl_info info{};
    using Cosine = double (*)(double);
    const Cosine cosine = &std::cos;
    return ::dladdr(reinterpret_cast<void*>(cosine), &info) != 0 ? info.dli_fname : "";
}

TEST_F(SoundModuleTest, ThePlacesWithoutTheModuleSaySoundIsUnavailable) {
    std::ofstream(folder_ / "words.so") << "not a library\n";
    const std::string otherLibrary = SomeOtherLibrary();
    ASSERT_FALSE(otherLibrary.empty());
    const struct {
        std::string place;
        std::string said;
    } cases[] = {
        {(folder_ / "missing.so").string(),
         "sound is unavailable: the sound module libdiscant-sound.so is not installed beside the "
         "program"},
        {(folder_ / "words.so").string(),
         "sound is unavailable: the sound module cannot be loaded ("},
        {otherLibrary,
         "sound is unavailable: " + otherLibrary + " is not this version's sound module"},
    };
    for (const auto& c : cases) {
        std::string failure;
        EXPECT_EQ(LoadSoundModule({c.place}, &failure), nullptr) << c.place;
        EXPECT_TRUE(failure.starts_with(c.said)) << failure;
        EXPECT_EQ(LoadSoundModule({c.place}, nullptr), nullptr) << "no sentence asked for";
    }
}

TEST_F(SoundModuleTest, TheBuildTreesModuleIsLoadedOnceAndRendersAFile) {
    std::string failure;
    const SoundModule* module = LoadSoundModule(&failure);
    ASSERT_NE(module, nullptr) << failure;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(module->version, kSoundModuleVersion);
    EXPECT_EQ(LoadSoundModule(nullptr), module);
    // After a place that does not hold it, the module loaded already.
    std::vector<std::string> places = SoundModulePlaces();
    places.insert(places.begin(), (folder_ / "missing.so").string());
    EXPECT_EQ(LoadSoundModule(places, nullptr), module);

    const fs::path wav = folder_ / "notes.wav";
    std::unique_ptr<FileSynth> file = module->openWavFile(wav.string());
    ASSERT_TRUE(file);
    std::unique_ptr<NoteChannel> channel = file->NewNoteChannel(1, 2);
    ASSERT_TRUE(channel);
    channel->NoteOn(60, 100);
    file->Delay(static_cast<std::uint32_t>(kTicksPerSecond / 10));
    channel.reset();
    EXPECT_TRUE(file->Finish());
    // A tenth of a second of 16-bit stereo at 44.1 kHz after the header.
    EXPECT_GE(fs::file_size(wav), 44u + 4410u * 4u);
}

}  // namespace
}  // namespace discant
