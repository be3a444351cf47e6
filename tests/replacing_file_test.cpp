// The one way every file is written: all or nothing, through links to regular files only, under
// the name given as bytes, with every failure reported and nothing left behind.

#include "storage/replacing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/scratch_nodes.h"

namespace discant {
namespace {

class ReplacingFileTest : public ::testing::Test {
  protected:
    ReplacingFileTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ReplacingFileTest() override {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir);
    }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }
    static std::error_code Write(const std::filesystem::path& path, std::size_t size,
                                 std::uint8_t fill = 0x5A) {
        const std::vector<std::uint8_t> bytes(size, fill);
        return WriteWholeFile(path.string(), bytes);
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("discant-replacing-" + std::to_string(::getpid()));
};

TEST_F(ReplacingFileTest, AWriteReplacesTheWholeFileAndKeepsItsPermissions) {
    std::ofstream(dir / "piece.discant") << std::string(2000, 'x');
    std::filesystem::permissions(dir / "piece.discant", std::filesystem::perms(0640));
    ASSERT_FALSE(Write(dir / "piece.discant", 770));
    EXPECT_EQ(Read(dir / "piece.discant"), std::string(770, '\x5A')) << "a longer file is cut";
    EXPECT_EQ(std::filesystem::status(dir / "piece.discant").permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(Names(), std::vector<std::string>{"piece.discant"}) << "no temporary file is left";
}

// A write cut off half-way, here by the file size limit, as a full disk would: the reason is
// reported, the old file stays and no partial file is left.
TEST_F(ReplacingFileTest, AnInterruptedWriteLeavesTheOldFileAndNoPartialFile) {
    std::ofstream(dir / "old.discant") << "the old piece";
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::error_code replaced = Write(dir / "old.discant", 770);
    const std::error_code created = Write(dir / "new.discant", 770);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(replaced, std::errc::file_too_large);
    EXPECT_EQ(created, std::errc::file_too_large);
    EXPECT_EQ(WriteFailureWords(replaced),
              "the disk is full, or the file would be larger than allowed");
    EXPECT_EQ(Read(dir / "old.discant"), "the old piece");
    EXPECT_EQ(Names(), std::vector<std::string>{"old.discant"});
}

// Written as a user without rights to the folder: as root, in a child process that gives them up.
bool WriteAsNobody(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes(770, 0x5A);
    if (::geteuid() != 0) return !WriteWholeFile(path.string(), bytes);
    const pid_t child = ::fork();
    if (child == 0) {
        const bool gaveUp = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        const bool written = !WriteWholeFile(path.string(), bytes);
        ::_exit(gaveUp ? (written ? 1 : 0) : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not give up root";
    return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

// The rename that makes a write whole would replace a device or a FIFO with a plain file.
TEST_F(ReplacingFileTest, WhatIsNotARegularFileIsNeverWrittenOver) {
    const testing::ScratchNodes nodes(dir);
    std::filesystem::create_directory(dir / "folder");
    std::vector<std::filesystem::path> places = nodes.All();
    places.push_back(dir / "folder");
    for (const auto& node : places) EXPECT_EQ(Write(node, 770), FileError::NotARegularFile) << node;
    EXPECT_TRUE(nodes.Untouched());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));

    std::ofstream(dir / "old.discant") << "the old piece";
    std::filesystem::create_symlink(dir / "old.discant", dir / "link.discant");
    ASSERT_FALSE(Write(dir / "link.discant", 770));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.discant"));
    EXPECT_EQ(Read(dir / "old.discant"), std::string(770, '\x5A'));
}

TEST_F(ReplacingFileTest, AFolderThatCannotBeWrittenLeavesTheOldFile) {
    std::ofstream(dir / "old.discant") << "the old piece";
    EXPECT_EQ(Write(dir / "no such folder" / "x.discant", 770),
              std::errc::no_such_file_or_directory);

    std::filesystem::permissions(dir, std::filesystem::perms(0555));
    EXPECT_FALSE(WriteAsNobody(dir / "old.discant"));
    EXPECT_FALSE(WriteAsNobody(dir / "new.discant"));
    EXPECT_EQ(Read(dir / "old.discant"), "the old piece");
    EXPECT_EQ(Names(), std::vector<std::string>{"old.discant"});

    std::filesystem::permissions(dir, std::filesystem::perms::all);
    EXPECT_TRUE(WriteAsNobody(dir / "new.discant")) << "where the user may, the same write works";
}

// The temporary file has a short name of its own, so a name as long as the file system takes
// saves again and again; a longer one is refused, never cut to one another name would share.
// Names are bytes: one that is not UTF-8 is written as given.
TEST_F(ReplacingFileTest, ANameIsWrittenAsGivenOrRefused) {
    const std::string longest(255, 'n');
    EXPECT_FALSE(Write(dir / longest, 770, 1));
    EXPECT_FALSE(Write(dir / longest, 770, 2)) << "a second save replaces the first";
    EXPECT_EQ(Read(dir / longest), std::string(770, '\x02'));
    EXPECT_EQ(Write(dir / (longest + "m"), 770), std::errc::filename_too_long);
    EXPECT_EQ(Write(dir / (longest + "k"), 770), std::errc::filename_too_long);

    const std::string bytes = "x\xff\xfe.discant";
    EXPECT_FALSE(Write(dir / bytes, 770));
    EXPECT_EQ(Names(), (std::vector<std::string>{longest, bytes}));
}

// A stop asked for while a file is being written (a long sound file) leaves no temporary file,
// and the old file as it was; the process still stops as the signal says.
TEST_F(ReplacingFileTest, AStopWhileWritingLeavesNoTemporaryFile) {
    std::ofstream(dir / "old.wav") << "the old sound";
    const pid_t child = ::fork();
    if (child == 0) {
        RemoveUnfinishedFilesWhenStopped();
        std::error_code error;
        std::optional<ReplacingFile> file =
            ReplacingFile::Create((dir / "old.wav").string(), error);
        const std::vector<std::uint8_t> bytes(4096, 1);
        if (!file || WriteAll(file->Descriptor(), bytes)) ::_exit(3);
        ::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(Names(), std::vector<std::string>{"old.wav"});
    EXPECT_EQ(Read(dir / "old.wav"), "the old sound");
}

// Standard output that cannot take the output is an error to report: a closed pipe, a full
// device (the scratch folder's own).
TEST_F(ReplacingFileTest, WriteAllReportsWhatTheDescriptorDidNotTake) {
    const auto oldHandler = std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const std::vector<std::uint8_t> bytes(10, 1);
    EXPECT_EQ(WriteAll(ends[1], bytes), std::errc::broken_pipe);
    ::close(ends[1]);
    std::signal(SIGPIPE, oldHandler);

    const testing::ScratchNodes nodes(dir);
    if (!nodes.haveDevice) GTEST_SKIP() << "no device can be made here";
    const int full = ::open(nodes.full.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(WriteAll(full, bytes), std::errc::no_space_on_device);
    ::close(full);
}

}  // namespace
}  // namespace discant
