#include "storage/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

namespace discant {

namespace {

// The permissions a new file gets: all read and write rights the umask leaves.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::optional<ReplacingFile> ReplacingFile::Create(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // A short name, so that a target whose name is as long as the file system takes works too.
    std::string temporary = folder + ".discant-XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    temporary.assign(name.data());
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    ::fchmod(fd, mode);
    return ReplacingFile(target, temporary, fd);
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
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool ReplacingFile::Commit() {
    if (fd_ < 0) return false;
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
    temporary_.clear();
    return true;
}

std::error_code ReplaceFileContent(const std::string& target, std::span<const std::uint8_t> bytes) {
    // errno is taken at once: removing the temporary file afterwards may change it.
    const auto failed = [] { return std::error_code(errno, std::generic_category()); };
    std::optional<ReplacingFile> file = ReplacingFile::Create(target);
    if (!file) return failed();
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(file->Descriptor(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing (a full disk) would otherwise go round for ever.
        if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
        if (n < 0) return failed();
        written += static_cast<std::size_t>(n);
    }
    if (!file->Commit()) return failed();
    return {};
}

}  // namespace discant
