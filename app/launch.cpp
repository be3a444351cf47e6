#include "app/launch.h"

#include <CLI/CLI.hpp>

#include "storage/program_info.h"

namespace discant {

namespace {

// The command line, once for both parses.
void DescribeOptions(CLI::App& app, LaunchOptions& options) {
    app.set_version_flag("--version", "discant " + std::string(ProgramVersion()));
    app.add_option("--seed", options.seed,
                   "seed the search's random generator instead of the clock");
    app.add_option("--script", options.script,
                   "run an automation script, one action a line ('-' for standard input)");
    app.add_flag("--stay", options.stay,
                 "go on running after the script's last action (it quits there otherwise)");
    app.add_option("--audio-out", options.audioOut,
                   "write what playback sounds into this WAV file instead of the sound card");
    app.add_option("FILE", options.file,
                   "a composition file to open, or a MusicXML score to import, at start");
}

// CLI11 takes its arguments last first.
std::vector<std::string> Reversed(const std::vector<std::string>& arguments) {
    return {arguments.rbegin(), arguments.rend()};
}

constexpr const char* kDescription =
    "Discant: a tutor and generator for first-species counterpoint";

}  // namespace

ParsedLaunch ParseLaunchOptions(const std::vector<std::string>& arguments) {
    ParsedLaunch parsed;
    CLI::App app{kDescription, "discant"};
    DescribeOptions(app, parsed.options);
    std::vector<std::string> reversed = Reversed(arguments);
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        parsed.exitStatus = status == 0 ? 0 : 2;
    }
    return parsed;
}

std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& arguments) {
    LaunchOptions ignored;
    CLI::App app{kDescription, "discant"};
    DescribeOptions(app, ignored);
    // The toolkit's own options (-platform offscreen, ...) are still among the arguments.
    app.allow_extras();
    std::vector<std::string> reversed = Reversed(arguments);
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError&) {
        // Told once the toolkit has taken its options.
    }
    return std::nullopt;
}

}  // namespace discant
