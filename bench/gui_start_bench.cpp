// The desktop program from start to its main window visible, offscreen, against the trivial Qt
// program's (trivial_qt_window.cpp): discant runs a script that quits at once, which it reads
// only once the main window is shown. Run both side by side and compare.
//
// Medians of 7 in one run each, at load 8.5 on two shared cores, with the build before the sound
// stack moved into a module timed beside it (DISCANT_COMPARED_PATH): trivial 94 ms, discant
// 181 ms (1.9x), the build before 245 ms (2.6x); at load 6, 72, 182 (2.5x) and 236 ms (3.3x).
// Libraries initialised at start (LD_DEBUG=libs): 54 against the trivial program's 48, 114
// before.

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "spawned_process.h"

namespace {

void RunToEnd(benchmark::State& state, std::vector<std::string> args) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("discant-gui-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "quit.txt") << "quit\n";
    std::vector<std::string> environment = {
        "QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + folder.string(),
        "XDG_CONFIG_HOME=" + (folder / "config").string(), "DISCANT_AUDIO_DRIVER=null"};
    if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
    std::vector<char*> envp, argv;
    for (std::string& setting : environment) envp.push_back(setting.data());
    envp.push_back(nullptr);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    discant::bench::TimeProcess(state, argv.data(), envp.data(), folder.c_str());
    std::filesystem::remove_all(folder);
}

void BM_TrivialQtWindow(benchmark::State& state) {
    RunToEnd(state, {TRIVIAL_QT_WINDOW_PATH});
}
BENCHMARK(BM_TrivialQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiscantStartToVisible(benchmark::State& state) {
    RunToEnd(state, {DISCANT_PATH, "--script", "quit.txt"});
}
BENCHMARK(BM_DiscantStartToVisible)->Unit(benchmark::kMillisecond)->UseRealTime();

// Another build of discant, one from before a change, timed in the same run when
// DISCANT_COMPARED_PATH names it: a ratio is only worth quoting from one run on a shared machine.
const bool kComparedRegistered = [] {
    const char* compared = std::getenv("DISCANT_COMPARED_PATH");
    if (compared == nullptr || *compared == '\0') return false;
    benchmark::RegisterBenchmark("BM_ComparedDiscantStartToVisible",
                                 [path = std::string(compared)](benchmark::State& state) {
                                     RunToEnd(state, {path, "--script", "quit.txt"});
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

}  // namespace
