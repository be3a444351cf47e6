#pragma once

// Rendering a few notes into a WAV file of the test's own and reading it back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "playback/synth.h"
#include "playback/tests/audio_analysis.h"

namespace discant::analysis {

// General MIDI instruments the tests play.
inline constexpr int kMarimba = 13;       // struck, nearly pure: clear pitches and onsets
inline constexpr int kSynthStrings = 51;  // the program's default
inline constexpr int kOcarina = 80;       // nearly pure and sustained: notes end only when ended

// A file name unique to the running test and process, removed again on destruction.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& extension);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The seconds that `ticks` of the blocking delay last.
inline double Seconds(std::uint32_t ticks) {
    return static_cast<double>(ticks) / kTicksPerSecond;
}

// What `play` does on a channel of `instrument` with polyphony 2, rendered and read back; `play`
// may release the channel early. The test fails, and the recording is empty, when a step does.
using Performance = std::function<void(Synth&, std::unique_ptr<NoteChannel>& channel)>;
Recording Render(int instrument, const Performance& play);

}  // namespace discant::analysis
