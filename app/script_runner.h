#pragma once

// Runs an automation script on the live program: one action per turn of the event loop, through
// the same handlers and routing as a person's clicks and keys.

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/script_parser.h"

namespace discant {

class Application;

// The most a script may hold; a longer one is refused before anything runs.
inline constexpr std::size_t kLongestScript = 16 * 1024 * 1024;
inline constexpr std::size_t kMostScriptLines = 1'000'000;

// Reads the script at `path` and parses it. Standard input, "-", is the one stream read; any
// other path must be a regular file.
std::variant<std::vector<ScriptAction>, ScriptError> LoadScript(const std::string& path);

class ScriptRunner {
  public:
    // With `stay`, the program goes on after the last action; otherwise it quits there.
    explicit ScriptRunner(std::vector<ScriptAction> actions, bool stay = false)
        : actions_(std::move(actions)), stay_(stay) {}
    // Posts the first action to the event loop of the started program; each action posts the
    // next. The runner must outlive the event loop.
    void Start(Application& app);

  private:
    void Step();
    // Does one action; an error message stops the script.
    std::string Perform(const ScriptAction& action);
    std::string Fail(const ScriptAction& action, const std::string& message);
    // The action's file made of `bytes`, whole or not at all; the error when it could not be.
    std::string WriteOutput(const ScriptAction& action, std::span<const std::uint8_t> bytes);

    Application* app_ = nullptr;
    std::vector<ScriptAction> actions_;
    bool stay_ = false;
    std::size_t next_ = 0;
};

}  // namespace discant
