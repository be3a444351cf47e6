#pragma once

// Runs an automation script on the live program: one action per turn of the event loop, through
// the same handlers and routing as a person's clicks and keys.

#include <string>
#include <variant>
#include <vector>

#include "app/script_parser.h"

namespace discant {

class Application;

// Reads the script at `path` ("-" for standard input) and parses it.
std::variant<std::vector<ScriptAction>, ScriptError> LoadScript(const std::string& path);

class ScriptRunner {
  public:
    explicit ScriptRunner(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}
    // Posts the first action to the event loop of the started program; each action posts the
    // next. The runner must outlive the event loop.
    void Start(Application& app);

  private:
    void Step();
    // Does one action; an error message stops the script.
    std::string Perform(const ScriptAction& action);
    std::string Fail(const ScriptAction& action, const std::string& message);

    Application* app_ = nullptr;
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
};

}  // namespace discant
