#include "playback/file_synth.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "playback/wav_renderer.h"
#include "storage/file_checks.h"

namespace discant {

namespace {

class WavFile final : public FileSynth {
  public:
    explicit WavFile(std::unique_ptr<WavRenderer> renderer) : renderer_(std::move(renderer)) {}

    std::unique_ptr<NoteChannel> NewNoteChannel(int instrument, int polyphony) override {
        return renderer_->NewNoteChannel(instrument, polyphony);
    }
    void Delay(std::uint32_t ticks) override { renderer_->Delay(ticks); }
    bool Finish() override { return renderer_->Finish(); }

  private:
    std::unique_ptr<WavRenderer> renderer_;
};

class LentSynth final : public Synth {
  public:
    explicit LentSynth(Synth& synth) : synth_(synth) {}
    std::unique_ptr<NoteChannel> NewNoteChannel(int instrument, int polyphony) override {
        return synth_.NewNoteChannel(instrument, polyphony);
    }
    void Delay(std::uint32_t ticks) override { synth_.Delay(ticks); }

  private:
    Synth& synth_;
};

}  // namespace

SynthOpener LendTo(Synth& synth) {
    return [&synth] { return std::make_unique<LentSynth>(synth); };
}

std::optional<std::string> WavOutputRefusal(const std::string& path) {
    if (path == "-") return std::nullopt;
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) return "'" + path + "' is not a regular file";
    // A file there that cannot be read is left for the write to refuse.
    const auto head = ReadFileHead(*target, 12);
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&head);
    if (bytes == nullptr || bytes->empty()) return std::nullopt;
    constexpr std::string_view kRiff = "RIFF", kWave = "WAVE";
    const bool wav = bytes->size() == 12 &&
                     std::equal(kRiff.begin(), kRiff.end(), bytes->begin()) &&
                     std::equal(kWave.begin(), kWave.end(), bytes->begin() + 8);
    if (!wav) return "'" + path + "' is not a WAV file; it is left as it is";
    return std::nullopt;
}

std::unique_ptr<FileSynth> OpenWavFile(const std::string& path) {
    if (const auto refused = WavOutputRefusal(path)) {
        std::fprintf(stderr, "discant: %s\n", refused->c_str());
        return nullptr;
    }
    std::unique_ptr<WavRenderer> renderer = WavRenderer::Open(path);
    if (!renderer) return nullptr;
    return std::make_unique<WavFile>(std::move(renderer));
}

}  // namespace discant
