#pragma once

// How the program is started: its command line, and the entry point that runs it on a toolkit.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "view/toolkit.h"

namespace discant {

class Application;
class PreferenceStore;

struct LaunchOptions {
    std::optional<unsigned> seed;  // seeds the search instead of the clock
    std::string script;            // an automation script to run, "-" for standard input
    bool stay = false;             // go on after the script's last action instead of quitting
    std::string audioOut;          // playback writes this WAV file instead of sounding
    std::string file;              // opened at start, as File > Open would
    // Where the settings are kept between runs; none keeps them for this run only.
    PreferenceStore* preferences = nullptr;
    // Runs once start-up is done, just before the event loop: where an automation script starts
    // (it may post its actions to the loop) and where a test looks at the program.
    std::function<void(Application&)> afterStartUp;
};

struct ParsedLaunch {
    LaunchOptions options;
    std::optional<int> exitStatus;  // set when the program should stop at once (help, bad use)
};

ParsedLaunch ParseLaunchOptions(const std::vector<std::string>& arguments);
// Answers --help and --version, which need no display, before the toolkit starts: the exit
// status when one was asked for. Anything else waits for ParseLaunchOptions, once the toolkit has
// taken its own options out.
std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& arguments);

// Starts the program on the toolkit and runs it until it quits; the process's exit status.
int RunDiscant(Toolkit& toolkit, const LaunchOptions& options);

}  // namespace discant
