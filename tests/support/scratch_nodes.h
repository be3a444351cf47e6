#pragma once

// Stand-ins for the system's special files, made in a test's scratch folder so that no test
// ever writes near the real ones: a FIFO, and (as root) a character device that works as
// /dev/full does, and a symbolic link to either.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>
#include <vector>

namespace discant::testing {

struct ScratchNodes {
    // Made in `folder`: "fifo", "full" (when the system lets us), and "link-to-fifo" and
    // "link-to-full" pointing at them.
    explicit ScratchNodes(const std::filesystem::path& folder)
        : fifo(folder / "fifo"), full(folder / "full") {
        ::mkfifo(fifo.c_str(), 0666);
        haveDevice = ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
        std::filesystem::create_symlink(fifo, folder / "link-to-fifo");
        if (haveDevice) std::filesystem::create_symlink(full, folder / "link-to-full");
    }

    // Every node made, and the links to them.
    std::vector<std::filesystem::path> All() const {
        std::vector<std::filesystem::path> all = {fifo, fifo.parent_path() / "link-to-fifo"};
        if (haveDevice) {
            all.push_back(full);
            all.push_back(full.parent_path() / "link-to-full");
        }
        return all;
    }

    // True when each node is still the node it was made as.
    bool Untouched() const {
        const bool fifoKept = std::filesystem::is_fifo(std::filesystem::symlink_status(fifo));
        const bool deviceKept = !haveDevice || std::filesystem::is_character_file(
                                                   std::filesystem::symlink_status(full));
        return fifoKept && deviceKept;
    }

    std::filesystem::path fifo, full;
    bool haveDevice = false;
};

}  // namespace discant::testing
