#include "playback/wav_renderer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace discant {
namespace {

constexpr int kChannels = 2;
static_assert(fluid::kSampleRate % kTicksPerSecond == 0, "a tick must be a whole number of frames");
constexpr std::uint64_t kFramesPerTick = fluid::kSampleRate / kTicksPerSecond;
constexpr int kBlockFrames = 4096;

// A WAV file counts its bytes in 32 bits: about 6.7 hours at this format. A longer Delay (a tempo
// of 0 asks for years) fails instead of filling the disk.
constexpr std::uint64_t kMaxFrames =
    (std::numeric_limits<std::uint32_t>::max() - 44) / (2 * kChannels);

}  // namespace

std::unique_ptr<WavRenderer> WavRenderer::Open(const std::string& path) {
    // The SoundFont first, so that a missing one leaves no empty file behind.
    std::optional<fluid::Engine> engine = fluid::OpenEngine();
    if (!engine) return nullptr;

    SF_INFO format{};
    format.samplerate = fluid::kSampleRate;
    format.channels = kChannels;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // "-" is standard output, written as it comes. A file is written beside its place and put
    // there only once complete, so a failure leaves the old file as it was.
    std::optional<ReplacingFile> replacing;
    SoundFile file;
    std::error_code error;
    if (path == "-") {
        file.reset(sf_open(path.c_str(), SFM_WRITE, &format));
    } else if ((replacing = ReplacingFile::Create(path, error))) {
        file.reset(sf_open_fd(replacing->Descriptor(), SFM_WRITE, &format, SF_FALSE));
    }
    if (!file) {
        std::fprintf(stderr, "discant: cannot write %s: %s\n", path.c_str(),
                     error ? error.message().c_str() : sf_strerror(nullptr));
        return nullptr;
    }
    return std::unique_ptr<WavRenderer>(
        new WavRenderer(std::move(*engine), std::move(file), std::move(replacing)));
}

WavRenderer::WavRenderer(fluid::Engine engine, SoundFile file,
                         std::optional<ReplacingFile> replacing)
    : FluidSynthesizer(std::move(engine)),
      file_(std::move(file)),
      replacing_(std::move(replacing)) {}

WavRenderer::~WavRenderer() {
    Finish();
}

void WavRenderer::Delay(std::uint32_t ticks) {
    std::array<float, kBlockFrames * kChannels> block;
    std::uint64_t remaining = ticks * kFramesPerTick;
    while (remaining > 0 && !failed_ && file_) {
        if (framesWritten_ + remaining > kMaxFrames) {
            std::fprintf(stderr, "discant: the sound is too long for a WAV file\n");
            failed_ = true;
            return;
        }
        const int frames = static_cast<int>(std::min<std::uint64_t>(remaining, kBlockFrames));
        fluid_synth_write_float(Handle(), frames, block.data(), 0, kChannels, block.data(), 1,
                                kChannels);
        // Loud moments clip rather than wrap around. Clamped here, not in libsndfile's clipping
        // mode, whose conversion turns the synthesizer's tiny offset in silence into -1.
        const auto end = block.begin() + static_cast<std::ptrdiff_t>(frames * kChannels);
        std::transform(block.begin(), end, block.begin(),
                       [](float sample) { return std::clamp(sample, -1.0f, 1.0f); });
        if (sf_writef_float(file_.get(), block.data(), frames) != frames) failed_ = true;
        framesWritten_ += static_cast<std::uint64_t>(frames);
        remaining -= static_cast<std::uint64_t>(frames);
    }
}

bool WavRenderer::Finish() {
    if (SNDFILE* file = file_.release(); file != nullptr && sf_close(file) != 0) failed_ = true;
    if (replacing_ && !failed_ && replacing_->Commit()) failed_ = true;
    // A failed file is removed when replacing_ goes; a finished one is already in place.
    replacing_.reset();
    return !failed_;
}

}  // namespace discant
