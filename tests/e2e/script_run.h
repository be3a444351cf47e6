#pragma once

// Runs the real program offscreen with an automation script, in a scratch folder of its own, and
// hands the test what it left behind: its exit status, what it said on standard error, and the
// files its `state` and `screenshot` actions wrote there. The folder goes with the run; a test
// program whose runs left one behind fails at its end.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace discant::testing {

// A scratch folder, removed with everything in it when the last run that shares it goes.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
};

struct ScriptRun {
    std::shared_ptr<const ScratchFolder> folder;  // holds `dir`
    int status = -1;
    std::string err;
    std::filesystem::path dir;  // the program's working folder; relative paths land here

    // A `state` file the script wrote (a relative name), parsed; fails the test when missing.
    nlohmann::json State(std::string_view name) const;
    std::filesystem::path File(std::string_view name) const { return dir / name; }
};

struct ScriptOptions {
    unsigned seed = 1;
    std::vector<std::string> arguments;    // more arguments for the program
    std::vector<std::string> environment;  // more NAME=VALUE settings
};

// The script's lines are written to a file; a script without `quit` is ended by one.
ScriptRun RunScript(std::string_view script, const ScriptOptions& options = {});

}  // namespace discant::testing
