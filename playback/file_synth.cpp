/*
 * Adapts a WavRenderer to the FileSynth interface: OpenWavFile checks the path, opens the renderer
 * and hands it to a wrapper that owns it and forwards channels, delays and Finish.
 */
#include "playback/file_synth.h"

#include <cstdio>

#include "playback/wav_output.h"
#include "playback/wav_renderer.h"

namespace discant {

namespace {

class WavFile final : public FileSynth {
  public:
    explicit WavFile(std::unique_ptr<WavRenderer> renderer) : renderer_(std::move(renderer)) {}

    std::unique_ptr<NoteChannel> NewNoteChannel(int instrument, int polyphony) override {
        return renderer_->NewNoteChannel(instrument, polyphony);
    }
    void Delay(std::uint32_t ticks) override { renderer_->Delay(ticks); }
    // Tells callers that Delay does not wait out the ticks, so it cannot pace anything that runs
    // beside the sound.
    bool SoundsInRealTime() const override { return false; }
    bool Finish() override { return renderer_->Finish(); }

  private:
    std::unique_ptr<WavRenderer> renderer_;
};

}  // namespace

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
