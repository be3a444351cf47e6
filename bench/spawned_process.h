#pragma once

// Times a whole process, started and waited for once an iteration, its output thrown away.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

namespace discant::bench {

// `argv` and `envp` end with a null pointer; `folder`, when given, is the process's own folder.
inline void TimeProcess(benchmark::State& state, char* const* argv, char* const* envp,
                        const char* folder = nullptr) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (folder != nullptr) posix_spawn_file_actions_addchdir_np(&quiet, folder);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &quiet, nullptr, argv, envp) != 0) {
            state.SkipWithError("cannot start");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("did not succeed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}

}  // namespace discant::bench
