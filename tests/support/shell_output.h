#pragma once

// A shell command run to its end, for tests that look at another program from outside.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace discant::testing {

struct ShellRun {
    int status = -1;  // the exit status; -1 when it did not exit
    std::string out;  // standard output, and standard error too when the command sends it there
};

inline ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 1024> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        run.out += buffer.data();
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace discant::testing
