#include "storage/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace discant {

namespace {

std::optional<Unreadable> NotRegular(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return Unreadable::Folder;
    if (!S_ISREG(status.st_mode)) return Unreadable::NotAFile;
    return std::nullopt;
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::variant<std::vector<std::uint8_t>, Unreadable> ReadFileHead(const std::string& path,
                                                                 std::size_t most) {
    struct stat status {};
    // Looked at before opening, since opening some devices already does something.
    if (::stat(path.c_str(), &status) != 0) return Unreadable::Missing;
    if (const auto refused = NotRegular(status)) return *refused;
    // Without blocking, and looked at again once open: it may have been swapped for a pipe.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return Unreadable::Missing;
    if (::fstat(file.fd, &status) != 0) return Unreadable::ReadFailed;
    if (const auto refused = NotRegular(status)) return *refused;

    // As much as the file holds, within the bound: a script or a score is read whole, and a few
    // bytes of one are not a bound's worth of zeroed memory.
    std::vector<std::uint8_t> bytes(
        std::min(most, static_cast<std::size_t>(std::max<off_t>(status.st_size, 0))));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got >= most) break;
            // The file grew since it was looked at: on, a step at a time, to the bound.
            constexpr std::size_t kStep = 64 * 1024;
            bytes.resize(std::min(most, got + kStep));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Unreadable::ReadFailed;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::optional<std::string> WriteTarget(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        // Nothing there: a new file. Another error (a folder on the way that cannot be searched)
        // is left for the write itself to report.
        return path;
    }
    if (S_ISREG(status.st_mode)) return path;
    if (!S_ISLNK(status.st_mode)) return std::nullopt;
    // A link: to what it leads to, if that is a regular file.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace discant
