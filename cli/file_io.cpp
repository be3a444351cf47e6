#include "cli/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace discant::cli {

namespace {

std::string Failed(const std::string& what, const std::string& path) {
    return "cannot " + what + " '" + path + "': " + std::strerror(errno);
}

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::variant<std::vector<std::uint8_t>, std::string> ReadFileStart(const std::string& path,
                                                                   std::size_t count) {
    // Opened without waiting, then checked: a pipe with no writer must not hold us.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return Failed("read", path);
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return Failed("read", path);
    if (!S_ISREG(status.st_mode)) return "'" + path + "' is not a file";
    std::vector<std::uint8_t> bytes(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed("read", path);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               std::span<const std::uint8_t> bytes) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    Descriptor file{::mkstemp(temporary.data())};
    if (file.fd < 0) return Failed("write", path);
    // mkstemp makes the file private; a finished file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(file.fd, 0666 & ~mask) == 0;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(file.fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(file.fd) == 0;
    const int closed = ::close(file.fd);
    file.fd = -1;
    ok = ok && closed == 0 && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        const std::string error = Failed("write", path);
        ::unlink(temporary.c_str());
        return error;
    }
    return std::nullopt;
}

}  // namespace discant::cli
