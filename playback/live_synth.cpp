/*
 * Opens a synthesizer that sounds through an audio device. OpenLiveSynth loads the engine, applies
 * the driver and device options to its settings, and only then creates the audio driver from them;
 * a failed step returns nullptr with a reason. The resulting LiveSynth owns both engine and driver
 * and takes its note channels from FluidSynthesizer.
 */
#include "playback/live_synth.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "playback/fluid_synthesizer.h"

namespace discant {
namespace {

constexpr std::string_view kFileDriver = "file";

struct DriverDeleter {
    void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
};
using AudioDriver = std::unique_ptr<fluid_audio_driver_t, DriverDeleter>;

class LiveSynth final : public FluidSynthesizer {
  public:
    LiveSynth(fluid::Engine engine, AudioDriver driver, std::function<void(std::uint32_t)> wait)
        : FluidSynthesizer(std::move(engine)), driver_(std::move(driver)), wait_(std::move(wait)) {}

    void Delay(std::uint32_t ticks) override {
        if (wait_) {
            wait_(ticks);
        } else {
            // A tick is the duration's unit, so 30 ticks sleep for at least half a second.
            std::this_thread::sleep_for(
                std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>(ticks));
        }
    }

  private:
    // Destroyed before the engine of the base: the audio thread stops before the synthesizer goes.
    AudioDriver driver_;
    std::function<void(std::uint32_t)> wait_;
};

// Reads the setting as it stands, so a default counts too; a setting that cannot be read counts as
// another driver.
bool ChoosesFileDriver(fluid_settings_t* settings) {
    char* driver = nullptr;
    if (fluid_settings_dupstr(settings, "audio.driver", &driver) != FLUID_OK) return false;
    const bool file = driver != nullptr && driver == kFileDriver;
    // The string is a copy the caller must free, and only after the comparison.
    fluid_free(driver);
    return file;
}

}  // namespace

std::unique_ptr<Synth> OpenLiveSynth(const LiveSynthOptions& options) {
    const auto fail = [&options](std::string reason) -> std::unique_ptr<Synth> {
        if (options.failure != nullptr) *options.failure = std::move(reason);
        return nullptr;
    };
    if (options.driver == kFileDriver) return fail("the file driver is not a sound device");
    std::optional<fluid::Engine> engine = fluid::OpenEngine();
    if (!engine) return fail("no usable General MIDI SoundFont");

    fluid_settings_t* settings = engine->settings.get();
    if (!options.driver.empty())
        fluid_settings_setstr(settings, "audio.driver", options.driver.c_str());
    if (!options.alsaDevice.empty()) {
        fluid_settings_setstr(settings, "audio.alsa.device", options.alsaDevice.c_str());
    }
    // Checked again because an empty option leaves FluidSynth's default in place, which the first
    // test cannot see.
    if (ChoosesFileDriver(settings)) return fail("the file driver is not a sound device");

    // FluidSynth opens ALSA devices without blocking, so a busy device fails here at once.
    AudioDriver driver(new_fluid_audio_driver(settings, engine->synth.get()));
    if (!driver) return fail("the sound device could not be opened");
    // Moving the engine moves only the handles, so the synthesizer the driver was given keeps its
    // address.
    return std::make_unique<LiveSynth>(std::move(*engine), std::move(driver), options.wait);
}

}  // namespace discant
