/*
 * Renders a performance to a scratch WAV file and reads it back as samples. Each stage must end
 * before the next begins: the channel is released, the renderer finished, and only then is the
 * file read.
 */
#include "playback/tests/rendering.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "playback/wav_renderer.h"

namespace discant::analysis {

ScratchFile::ScratchFile(const std::string& extension) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                       : "outside-a-test";
    // Parameterized tests have slashes in their names, as in Tempi/OnsetGrid, which would
    // otherwise point into folders that do not exist.
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = ::testing::TempDir() + "discant-" + std::to_string(getpid()) + "-" + name + extension;
}

ScratchFile::~ScratchFile() {
    std::remove(path_.c_str());
}

Recording Render(int instrument, const Performance& play) {
    // Outlives the renderer's block, so the file is removed after the renderer has let go of it,
    // on the early returns too.
    const ScratchFile wav(".wav");
    {
        const std::unique_ptr<WavRenderer> renderer = WavRenderer::Open(wav.Path());
        if (renderer == nullptr) {
            ADD_FAILURE() << "no renderer for " << wav.Path();
            return {};
        }
        {
            std::unique_ptr<NoteChannel> channel = renderer->NewNoteChannel(instrument, 2);
            if (channel == nullptr) {
                ADD_FAILURE() << "no channel";
                return {};
            }
            play(*renderer, channel);
        }
        EXPECT_TRUE(renderer->Finish());
    }
    std::optional<Recording> recording = ReadRecording(wav.Path());
    if (!recording) {
        ADD_FAILURE() << "cannot read back " << wav.Path();
        return {};
    }
    return *std::move(recording);
}

}  // namespace discant::analysis
