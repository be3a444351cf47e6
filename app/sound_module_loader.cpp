/*
 * Finds the sound module's shared library, opens it at run time and keeps it for the rest of the
 * process. The short LoadSoundModule passes the list from SoundModulePlaces to the long one, which
 * settles on the first place holding a regular file and checks its entry point and version. Each
 * failure goes through Refuse, which makes the message and the null result together.
 */
#include "app/sound_module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <system_error>

namespace discant {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnavailable = "sound is unavailable: ";

const SoundModule* Refuse(std::string* failure, const std::string& why) {
    if (failure != nullptr) *failure = kUnavailable + why;
    return nullptr;
}

}  // namespace

std::vector<std::string> SoundModulePlaces() {
    std::vector<std::string> places;
    std::error_code error;
    // The link leads to the running executable whatever the working directory is. If it cannot be
    // read, only the build tree is searched.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        places.push_back(
            (self.parent_path() / DISCANT_SOUND_MODULE_FROM_BIN / DISCANT_SOUND_MODULE_FILE)
                .lexically_normal()
                .string());
    places.push_back((fs::path(DISCANT_BUILD_SOUND_MODULE) / DISCANT_SOUND_MODULE_FILE).string());
    return places;
}

const SoundModule* LoadSoundModule(const std::vector<std::string>& places, std::string* failure) {
    // Loaded modules by path; never closed, as synthesizers they made may still be alive.
    static std::map<std::string, const SoundModule*> loaded;
    for (const std::string& place : places) {
        // Asked before the file is looked at, so a loaded module is still found when its file has
        // since gone.
        if (const auto found = loaded.find(place); found != loaded.end()) return found->second;
        std::error_code error;
        // A missing file moves the search on, but one that is there and fails to load ends it, so
        // the message names the real cause.
        if (!fs::is_regular_file(place, error)) continue;
        void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror may return null, and a std::string must not be built from that.
            const char* why = ::dlerror();
            return Refuse(failure, "the sound module cannot be loaded (" +
                                       std::string(why != nullptr ? why : place) + ")");
        }
        const auto entry = reinterpret_cast<SoundModuleEntry>(::dlsym(handle, kSoundModuleEntry));
        const SoundModule* module = entry != nullptr ? entry() : nullptr;
        if (module == nullptr || module->version != kSoundModuleVersion) {
            ::dlclose(handle);
            return Refuse(failure, place + " is not this version's sound module");
        }
        loaded.emplace(place, module);
        return module;
    }
    return Refuse(failure, std::string("the sound module ") + DISCANT_SOUND_MODULE_FILE +
                               " is not installed beside the program");
}

const SoundModule* LoadSoundModule(std::string* failure) {
    return LoadSoundModule(SoundModulePlaces(), failure);
}

}  // namespace discant
