#include "tests/e2e/script_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace discant::testing {

namespace {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char ch : text) {
        if (ch == '\'') {
            quoted += "'\\''";
        } else {
            quoted += ch;
        }
    }
    return quoted + "'";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The process number alone is not enough: a folder that a crashed run left behind would match a
// later run that happens to get the same number, and fail its check below. A few random hex
// digits, drawn once per test program, tell the runs apart.
const std::string& FolderPrefix() {
    static const std::string prefix = [] {
        std::random_device device;
        char nonce[8];
        std::snprintf(nonce, sizeof nonce, "%06x", device() & 0xffffffu);
        return "discant-e2e-" + std::to_string(::getpid()) + "-" + nonce + "-";
    }();
    return prefix;
}

// At the end of the test program: no run of it left a folder behind.
class NoFolderLeft : public ::testing::Environment {
  public:
    void TearDown() override {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
            EXPECT_FALSE(entry.path().filename().string().starts_with(FolderPrefix()))
                << entry.path() << " was left behind";
        }
    }
};
[[maybe_unused]] ::testing::Environment* const kNoFolderLeft =
    ::testing::AddGlobalTestEnvironment(new NoFolderLeft);

std::filesystem::path NewScratchFolder() {
    static std::atomic<int> runs{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "run";
    for (char& ch : name) {
        if (ch == '/') ch = '_';
    }
    // Under AddressSanitizer, fontconfig leaks when XDG_CONFIG_HOME (a folder in here) is longer
    // than about 90 characters, which fails the run.
    name.resize(std::min<std::size_t>(name.size(), 33));  // the prefix's random digits took 7
    auto dir = std::filesystem::temp_directory_path() /
               (FolderPrefix() + std::to_string(runs++) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

nlohmann::json ScriptRun::State(std::string_view name) const {
    const std::string text = ReadFile(dir / name);
    if (text.empty()) {
        ADD_FAILURE() << "the script wrote no state '" << name << "'; stderr: " << err;
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(text);
}

ScriptRun RunScript(std::string_view script, const ScriptOptions& options) {
    ScriptRun run;
    auto folder = std::make_shared<ScratchFolder>();
    folder->path = NewScratchFolder();
    run.dir = folder->path;
    run.folder = std::move(folder);
    std::string text(script);
    if (text.find("\nquit") == std::string::npos && !text.starts_with("quit")) text += "\nquit\n";
    std::ofstream(run.dir / "script.txt") << text;

    // Settings and runtime files stay in the scratch folder; no display and no sound card needed.
    std::string command = "cd " + Quote(run.dir.string()) + " && env QT_QPA_PLATFORM=offscreen" +
                          " XDG_RUNTIME_DIR=" + Quote(run.dir.string()) +
                          " XDG_CONFIG_HOME=" + Quote((run.dir / "config").string());
    for (const std::string& setting : options.environment) command += " " + Quote(setting);
    command +=
        " " + Quote(DISCANT_PATH) + " --script script.txt --seed " + std::to_string(options.seed);
    for (const std::string& argument : options.arguments) command += " " + Quote(argument);
    command += " 2>stderr.txt </dev/null";
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadFile(run.dir / "stderr.txt");
    return run;
}

}  // namespace discant::testing
