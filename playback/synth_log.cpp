/*
 * Points the message callbacks of FluidSynth and ALSA at two functions that print to stderr or
 * drop the text. RouteSynthLog first stores the environment's answer in logWanted, then installs
 * both; the callbacks consult just that flag, so changing the variable afterwards has no effect.
 */
#include "playback/synth_log.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace discant {
namespace {

bool LogWanted() {
    const char* wanted = std::getenv("DISCANT_SYNTH_LOG");
    return wanted != nullptr && *wanted != '\0';
}

const char* LevelName(int level) {
    switch (level) {
        case FLUID_PANIC:
            return "panic";
        case FLUID_ERR:
            return "error";
        case FLUID_WARN:
            return "warning";
        case FLUID_INFO:
            return "info";
        default:
            return "debug";
    }
}

// Read once, before the first message can come.
bool logWanted = false;

void FluidLog(int level, const char* message, void*) {
    if (logWanted) std::fprintf(stderr, "discant: fluidsynth %s: %s\n", LevelName(level), message);
}

void AlsaLog(const char* file, int line, const char* function, int, const char* format, ...) {
    if (!logWanted) return;
    // A longer message is cut to 511 characters and the terminator.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "discant: alsa %s:%d %s: %s\n", file, line, function, text);
}

}  // namespace

void RouteSynthLog() {
    // The initializer of a local static runs once even if threads race to it; later calls skip the
    // lambda.
    static const bool routed = [] {
        logWanted = LogWanted();
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
            fluid_set_log_function(level, FluidLog, nullptr);
        }
        snd_lib_error_set_handler(AlsaLog);
        return true;
    }();
    (void)routed;
}

}  // namespace discant
