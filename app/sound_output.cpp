/*
 * Decides where playback sounds and returns two functions: one opens a synthesizer, the other
 * finishes the output. Without a file path each opening makes a new silent or live synthesizer;
 * with one, all openings borrow the same recording.
 */
#include "app/sound_output.h"

#include "app/sound_module_loader.h"
#include "playback/null_synth.h"

namespace discant {

ProgramSound ProgramSynth(Toolkit& toolkit, const std::string& audioOut, std::string* failure) {
    if (audioOut.empty()) {
        // Holds the toolkit by reference and failure as a pointer, so both must outlive the
        // returned opener.
        auto live = [&toolkit, failure]() -> std::unique_ptr<Synth> {
            LiveSynthOptions options = LiveSynthOptionsFromEnvironment();
            // Tested before the module is loaded, so silent playback works where no module is
            // installed.
            if (options.driver == kSilentDriver) return std::make_unique<NullSynth>();
            const SoundModule* module = LoadSoundModule(failure);
            if (module == nullptr) return nullptr;
            options.wait = [&toolkit](std::uint32_t ticks) { toolkit.Delay(ticks); };
            options.failure = failure;
            return module->openLiveSynth(options);
        };
        return {live, [] { return std::optional<std::string>(); }};
    }
    struct RunRecording {
        std::string path;
        std::unique_ptr<FileSynth> file;
    };
    // Shared because std::function copies its lambda: every copy of open, and finish, must see the
    // same file.
    auto recording = std::make_shared<RunRecording>(RunRecording{audioOut, nullptr});
    auto open = [recording, failure]() -> std::unique_ptr<Synth> {
        // A file that could not be made is tried again at the next playback.
        if (!recording->file) {
            const SoundModule* module = LoadSoundModule(failure);
            if (module == nullptr) return nullptr;
            recording->file = module->openWavFile(recording->path);
        }
        if (!recording->file) {
            if (failure != nullptr) *failure = "the file " + recording->path + " cannot be written";
            return nullptr;
        }
        return LendTo(*recording->file)();
    };
    auto finish = [recording]() -> std::optional<std::string> {
        // Without a file nothing was played, so there is nothing to finish or report.
        if (!recording->file || recording->file->Finish()) return std::nullopt;
        return "cannot write all of '" + recording->path + "'; an old file there is left as it was";
    };
    return {open, finish};
}

}  // namespace discant
