#include "app/launch.h"

#include <algorithm>
#include <iostream>

#include <CLI/CLI.hpp>

#include "storage/program_info.h"
#include "storage/replacing_file.h"

namespace discant {

namespace {

// An empty name would otherwise count as none given: a script of nothing that never ends, or a
// sound file that is never written.
CLI::Validator PathGiven(std::string what) {
    return CLI::Validator(
        [what](std::string& text) { return text.empty() ? what + " needs a path" : std::string(); },
        "PATH");
}

// The command line, once for both parses.
void DescribeOptions(CLI::App& app, LaunchOptions& options) {
    app.set_version_flag("--version", "discant " + std::string(ProgramVersion()));
    app.add_option("--seed", options.seed,
                   "seed the search's random generator instead of the clock");
    app.add_option("--script", options.script,
                   "run an automation script, one action a line ('-' for standard input)")
        ->check(PathGiven("a script"));
    app.add_flag("--stay", options.stay,
                 "go on running after the script's last action (it quits there otherwise)");
    app.add_option("--audio-out", options.audioOut,
                   "write what playback sounds into this WAV file instead of the sound card")
        ->check(PathGiven("the WAV file"));
    app.add_option("FILE", options.file,
                   "a composition file to open, or a MusicXML score to import, at start");
}

// CLI11 takes its arguments last first.
std::vector<std::string> Reversed(const std::vector<std::string>& arguments) {
    return {arguments.rbegin(), arguments.rend()};
}

// What CLI11 would misread in `arguments`: an option of ours named more than once ("--seed 1
// --seed 2"), refused in its words about counts, or given an empty value after "=", which makes
// it take the next argument as its value.
std::optional<std::string> Misused(const CLI::App& app, const std::vector<std::string>& arguments) {
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            const std::string flag = "--" + name;
            if (std::ranges::find(arguments, flag + "=") != arguments.end())
                return flag + " is given no value";
            const auto given = std::ranges::count_if(arguments, [&flag](const std::string& a) {
                return a == flag || a.starts_with(flag + "=");
            });
            if (given > 1) return flag + " is given more than once; give it once";
        }
    }
    return std::nullopt;
}

// What was printed to standard output (help, the version) must have been written whole.
int Answered(int status) {
    const std::error_code error = FlushStandardOutput();
    if (!error) return status;
    std::cerr << "discant: cannot write the output: " << error.message() << '\n';
    return 2;
}

constexpr const char* kDescription = "Discant: a tutor and generator for species counterpoint";

}  // namespace

ParsedLaunch ParseLaunchOptions(const std::vector<std::string>& arguments) {
    ParsedLaunch parsed;
    CLI::App app{kDescription, "discant"};
    DescribeOptions(app, parsed.options);
    if (const std::optional<std::string> misused = Misused(app, arguments)) {
        std::cerr << "discant: " << *misused << '\n';
        parsed.exitStatus = 2;
        return parsed;
    }
    std::vector<std::string> reversed = Reversed(arguments);
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        parsed.exitStatus = Answered(status == 0 ? 0 : 2);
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
        return Answered(app.exit(e));
    } catch (const CLI::CallForVersion& e) {
        return Answered(app.exit(e));
    } catch (const CLI::ParseError&) {
        // Told once the toolkit has taken its options.
    }
    return std::nullopt;
}

}  // namespace discant
