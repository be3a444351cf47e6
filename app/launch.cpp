#include "app/launch.h"

#include <CLI/CLI.hpp>

namespace discant {

ParsedLaunch ParseLaunchOptions(const std::vector<std::string>& arguments) {
    ParsedLaunch parsed;
    CLI::App app{"Discant: a tutor and generator for first-species counterpoint", "discant"};
    app.add_option("--seed", parsed.options.seed,
                   "seed the search's random generator instead of the clock");
    app.add_option("--script", parsed.options.script,
                   "run an automation script, one action a line ('-' for standard input)");
    app.add_flag("--stay", parsed.options.stay,
                 "go on running after the script's last action (it quits there otherwise)");
    app.add_option("--audio-out", parsed.options.audioOut,
                   "write what playback sounds into this WAV file instead of the sound card");
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        parsed.exitStatus = status == 0 ? 0 : 2;
    }
    return parsed;
}

}  // namespace discant
