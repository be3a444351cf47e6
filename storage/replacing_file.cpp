#include "storage/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <utility>
#include <vector>

#include "storage/file_checks.h"

namespace discant {

namespace {

class FileErrors final : public std::error_category {
  public:
    const char* name() const noexcept override { return "discant file"; }
    std::string message(int value) const override {
        if (static_cast<FileError>(value) == FileError::NotARegularFile)
            return "it is a folder, a device or a pipe, not a regular file";
        return "unknown";
    }
};

// The permissions a new file gets: all read and write rights the umask leaves.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// The temporary files not yet committed, for a signal handler to remove. Plain arrays and
// atomics only: a handler may not allocate or lock. A path too long for a slot, or a write while
// every slot is taken, is simply not removed by a signal.
constexpr std::size_t kUnfinishedSlots = 16;
constexpr std::size_t kLongestUnfinishedPath = 4096;
enum SlotState : int { kFree, kFilling, kHeld };
struct UnfinishedSlot {
    std::atomic<int> state{kFree};
    std::array<char, kLongestUnfinishedPath> path{};
};
std::array<UnfinishedSlot, kUnfinishedSlots> unfinished;

// The slot now holding `path`, or none.
UnfinishedSlot* HoldUnfinished(const std::string& path) {
    if (path.size() >= kLongestUnfinishedPath) return nullptr;
    for (UnfinishedSlot& slot : unfinished) {
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slot.path.data(), path.c_str(), path.size() + 1);
        slot.state.store(kHeld);
        return &slot;
    }
    return nullptr;
}

void ReleaseUnfinished(const std::string& path) {
    for (UnfinishedSlot& slot : unfinished) {
        if (slot.state.load() == kHeld && path == slot.path.data()) {
            slot.state.store(kFree);
            return;
        }
    }
}

// A handler that was there before ours, by signal: a loaded module's copy of this file hands
// the signal on to the program's, which removes the program's own files.
using StopHandler = void (*)(int);
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
StopHandler handlerBefore[std::size(kStopSignals)] = {};

extern "C" void RemoveUnfinishedAndStop(int signal) {
    for (UnfinishedSlot& slot : unfinished) {
        if (slot.state.load() == kHeld) ::unlink(slot.path.data());
    }
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (kStopSignals[i] == signal && handlerBefore[i] != nullptr)
            return handlerBefore[i](signal);
    }
    // Stopped as the signal would have stopped it, so that the parent sees why.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

const std::error_category& FileErrorCategory() {
    static const FileErrors category;
    return category;
}

std::error_code make_error_code(FileError error) {
    return {static_cast<int>(error), FileErrorCategory()};
}

std::optional<ReplacingFile> ReplacingFile::Create(const std::string& path,
                                                   std::error_code& error) {
    // Resolved here once: the rename would otherwise put a plain file in place of a link, a
    // device or a pipe.
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) {
        error = FileError::NotARegularFile;
        return std::nullopt;
    }
    const std::size_t slash = target->rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target->substr(0, slash + 1);
    // A short name, so that a target whose name is as long as the file system takes works too.
    std::string temporary = folder + ".discant-XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    temporary.assign(name.data());
    HoldUnfinished(temporary);
    struct stat old {};
    const mode_t mode = ::stat(target->c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    ::fchmod(fd, mode);
    error.clear();
    return ReplacingFile(*target, temporary, fd);
}

ReplacingFile::ReplacingFile(std::string target, std::string temporary, int fd)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), fd_(other.fd_) {
    other.fd_ = -1;
    other.temporary_.clear();
}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
    std::swap(target_, other.target_);
    std::swap(temporary_, other.temporary_);
    std::swap(fd_, other.fd_);
    return *this;
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    ReleaseUnfinished(temporary_);
}

std::error_code ReplacingFile::Commit() {
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    // errno is taken at once: removing the temporary file afterwards may change it.
    std::error_code error;
    if (::fsync(fd_) != 0) error = std::error_code(errno, std::generic_category());
    if (::close(fd_) != 0 && !error) error = std::error_code(errno, std::generic_category());
    fd_ = -1;
    if (!error && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        error = std::error_code(errno, std::generic_category());
    if (error) return error;  // the destructor removes the temporary file
    ReleaseUnfinished(temporary_);
    temporary_.clear();
    return {};
}

std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing (a full disk) would otherwise go round for ever.
        if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
        if (n < 0) return {errno, std::generic_category()};
        written += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    std::optional<ReplacingFile> file = ReplacingFile::Create(path, error);
    if (!file) return error;
    if ((error = WriteAll(file->Descriptor(), bytes))) return error;
    return file->Commit();
}

std::error_code FlushStandardOutput() {
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) return {EBADF, std::generic_category()};
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && std::cout.good() && std::ferror(stdout) == 0) return {};
    // The first failing write set errno; without one, say what is known.
    return errno != 0 ? std::error_code(errno, std::generic_category())
                      : std::make_error_code(std::errc::io_error);
}

std::string WriteFailureWords(std::error_code error) {
    if (error == FileError::NotARegularFile) return error.message();
    if (error == std::errc::no_space_on_device || error == std::errc::file_too_large)
        return "the disk is full, or the file would be larger than allowed";
    if (error == std::errc::filename_too_long) return "the name is too long";
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
        error == std::errc::operation_not_permitted)
        return "there is no right to write there";
    if (error == std::errc::no_such_file_or_directory) return "the folder does not exist";
    return error.message();
}

void RemoveUnfinishedFilesWhenStopped() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        const int signal = kStopSignals[i];
        // A signal the caller chose to ignore (nohup) stays ignored.
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0) continue;
        if (old.sa_handler == SIG_IGN) continue;
        if (old.sa_handler != SIG_DFL && old.sa_handler != RemoveUnfinishedAndStop &&
            (old.sa_flags & SA_SIGINFO) == 0)
            handlerBefore[i] = old.sa_handler;
        struct sigaction action {};
        action.sa_handler = RemoveUnfinishedAndStop;
        sigemptyset(&action.sa_mask);
        // Once: the handler's own raise then stops the process.
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace discant
