/*
 * Runs a separate helper program and passes it one encoded request. RunHelper finds the program,
 * writes the request into a pipe that becomes the helper's standard input, copies the helper's
 * error stream to the caller's, and returns its exit status. ReadHelperRequest is the receiving
 * end, decoding the request from standard input. The order of closing pipe ends matters, since
 * each reader stops only at end of file.
 */
#include "cli/helper_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <ostream>
#include <vector>

extern char** environ;

namespace discant::cli {

namespace {

namespace fs = std::filesystem;

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // May be called early and again by the destructor: the -1 prevents a second close, which could
    // hit an unrelated descriptor that has since been given the same number.
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    // A write may take only part of the text, so the rest is tried again, and an interrupted call
    // is simply repeated.
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int Failed(std::ostream& err, std::string_view name, std::string_view why) {
    err << "discant-cli: cannot run " << name << ": " << why << '\n';
    return 2;
}

}  // namespace

std::optional<std::string> FindHelper(std::string_view name) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    std::vector<fs::path> folders;
    if (!error) {
        // Order is preference: the installed helper folder, then the program's own folder, then
        // the build folder. If the link cannot be read, only the last is tried.
        folders.push_back(self.parent_path() / DISCANT_HELPERS_FROM_BIN);
        folders.push_back(self.parent_path());
    }
    folders.emplace_back(DISCANT_BUILD_HELPERS);
    for (const fs::path& folder : folders) {
        const fs::path candidate = folder / name;
        // Normalising removes steps such as "bin/.." from the text of the path without looking at
        // the disk.
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal().string();
    }
    return std::nullopt;
}

int RunHelper(std::string_view name, const HelperRequest& request, std::ostream& err) {
    const std::optional<std::string> path = FindHelper(name);
    if (!path) return Failed(err, name, "it is not installed beside discant-cli");

    std::array<int, 2> input{}, messages{};
    // Close-on-exec keeps these descriptors out of the helper; only the copies made by dup2 below,
    // which lack the flag, survive into it.
    if (::pipe2(input.data(), O_CLOEXEC) != 0) return Failed(err, name, "no pipe");
    // Owned at once, so that every early return from here on closes them.
    Descriptor inputRead(input[0]), inputWrite(input[1]);
    if (::pipe2(messages.data(), O_CLOEXEC) != 0) return Failed(err, name, "no pipe");
    Descriptor messagesRead(messages[0]), messagesWrite(messages[1]);
    // Written whole before the helper starts: a request is far smaller than a pipe holds, and a
    // helper that ends early cannot break the pipe under us.
    if (!WriteAll(inputWrite.Get(), EncodeHelperRequest(request)))
        return Failed(err, name, "the request does not fit the pipe");
    // Gives the helper its end of file; ReadHelperRequest reads until then and would otherwise
    // wait for ever.
    inputWrite.Close();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only input and error stream are redirected; the helper keeps our standard output.
    posix_spawn_file_actions_adddup2(&actions, inputRead.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, messagesWrite.Get(), STDERR_FILENO);
    std::string program = *path;
    std::array<char*, 2> argv{program.data(), nullptr};
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    inputRead.Close();
    // While our copy of the write end stays open, the loop below would never see end of file, even
    // after the helper has ended.
    messagesWrite.Close();
    if (spawned != 0) return Failed(err, name, "it would not start");

    std::array<char, 4096> buffer{};
    // Emptied before waiting: a helper with more to say than the pipe holds would block on writing
    // while we blocked on its exit.
    for (;;) {
        const ssize_t got = ::read(messagesRead.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        err.write(buffer.data(), got);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return Failed(err, name, "it was lost");
    }
    // The exit status has meaning only after a normal exit, so an end by a signal is reported
    // separately.
    if (!WIFEXITED(status)) return Failed(err, name, "it stopped by a signal");
    return WEXITSTATUS(status);
}

std::optional<HelperRequest> ReadHelperRequest() {
    // Stream buffer iterators take every byte as it is, where formatted reading would skip white
    // space.
    const std::string text(std::istreambuf_iterator<char>(std::cin), {});
    return DecodeHelperRequest(text);
}

}  // namespace discant::cli
