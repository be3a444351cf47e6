// Composition files on Qt: writing all or nothing, and the open and save dialogs.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "qt/tests/toolkit_fixture.h"
#include "qt/whole_file.h"
#include "tests/support/scratch_nodes.h"

namespace discant::qt_testing {
namespace {

class FilesTest : public ToolkitTest {
  protected:
    FilesTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~FilesTest() override {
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
    bool Write(const std::filesystem::path& path, std::size_t size, std::uint8_t fill = 0x5A) {
        const std::vector<std::uint8_t> bytes(size, fill);
        return toolkit.WriteWholeFile(path.string(), bytes);
    }

    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("discant-qt-files-" + std::to_string(::getpid()));
};

TEST_F(FilesTest, AWriteReplacesTheWholeFileAndKeepsItsPermissions) {
    std::ofstream(dir / "piece.discant") << std::string(2000, 'x');
    std::filesystem::permissions(dir / "piece.discant", std::filesystem::perms(0640));
    ASSERT_TRUE(Write(dir / "piece.discant", 770));
    EXPECT_EQ(Read(dir / "piece.discant"), std::string(770, '\x5A')) << "a longer file is cut";
    EXPECT_EQ(std::filesystem::status(dir / "piece.discant").permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(Names(), std::vector<std::string>{"piece.discant"}) << "no temporary file is left";
}

// A write cut off half-way, here by the file size limit, as a full disk would.
TEST_F(FilesTest, AnInterruptedWriteLeavesTheOldFileAndNoPartialFile) {
    std::ofstream(dir / "old.discant") << "the old piece";
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool replaced = Write(dir / "old.discant", 770);
    const bool created = Write(dir / "new.discant", 770);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(replaced);
    EXPECT_FALSE(created);
    EXPECT_EQ(Read(dir / "old.discant"), "the old piece");
    EXPECT_EQ(Names(), std::vector<std::string>{"old.discant"});
}

// Written as a user without rights to the folder: as root, in a child process that gives them up.
bool WriteAsNobody(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes(770, 0x5A);
    if (::geteuid() != 0) return WriteWholeFile(QString::fromStdString(path.string()), bytes);
    const pid_t child = ::fork();
    if (child == 0) {
        const bool gaveUp = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        const bool written = WriteWholeFile(QString::fromStdString(path.string()), bytes);
        ::_exit(gaveUp ? (written ? 1 : 0) : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not give up root";
    return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

// The rename that makes a write whole would replace a device or a FIFO with a plain file.
TEST_F(FilesTest, WhatIsNotARegularFileIsNeverWrittenOver) {
    const testing::ScratchNodes nodes(dir);
    for (const auto& node : nodes.All()) EXPECT_FALSE(Write(node, 770)) << node;
    EXPECT_TRUE(nodes.Untouched());

    std::ofstream(dir / "old.discant") << "the old piece";
    std::filesystem::create_symlink(dir / "old.discant", dir / "link.discant");
    ASSERT_TRUE(Write(dir / "link.discant", 770));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.discant"));
    EXPECT_EQ(Read(dir / "old.discant"), std::string(770, '\x5A'));
}

TEST_F(FilesTest, AFolderThatCannotBeWrittenLeavesTheOldFile) {
    std::ofstream(dir / "old.discant") << "the old piece";
    EXPECT_FALSE(Write(dir / "no such folder" / "x.discant", 770));

    std::filesystem::permissions(dir, std::filesystem::perms(0555));
    EXPECT_FALSE(WriteAsNobody(dir / "old.discant"));
    EXPECT_FALSE(WriteAsNobody(dir / "new.discant"));
    EXPECT_EQ(Read(dir / "old.discant"), "the old piece");
    EXPECT_EQ(Names(), std::vector<std::string>{"old.discant"});

    std::filesystem::permissions(dir, std::filesystem::perms::all);
    EXPECT_TRUE(WriteAsNobody(dir / "new.discant")) << "where the user may, the same write works";
}

// The temporary file is nameless until it takes the file's place, so a name the file system
// takes can be saved: the program cuts longer ones to 255 bytes.
TEST_F(FilesTest, AFileNameOf255BytesCanBeSaved) {
    EXPECT_TRUE(Write(dir / std::string(255, 'n'), 770));
    EXPECT_FALSE(Write(dir / std::string(256, 'm'), 770));
    EXPECT_EQ(Names(), std::vector<std::string>{std::string(255, 'n')});
}

// Runs `act` on the file dialog once it is up.
void WithDialog(std::function<void(QFileDialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog";
        act(*dialog);
    });
}

TEST_F(FilesTest, TheOpenDialogOffersCompositionsAndAllFiles) {
    std::ofstream(dir / "piece.discant") << "x";
    WithDialog([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{"Discant compositions (*.discant)", "All files (*)"}));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.selectFile(QString::fromStdString((dir / "piece.discant").string()));
        static_cast<QDialog&>(dialog).accept();  // as the Open or Save button
    });
    EXPECT_EQ(toolkit.AskFileToOpen(), (dir / "piece.discant").string());

    WithDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(toolkit.AskFileToOpen(), std::nullopt) << "cancelled";
}

TEST_F(FilesTest, TheSaveDialogAddsOurExtensionToANameWithout) {
    WithDialog([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.selectFile(QString::fromStdString((dir / "cantus").string()));
        static_cast<QDialog&>(dialog).accept();  // as the Open or Save button
    });
    EXPECT_EQ(toolkit.AskFileToSave(), (dir / "cantus.discant").string());

    WithDialog([this](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString((dir / "cantus.bin").string()));
        static_cast<QDialog&>(dialog).accept();  // as the Open or Save button
    });
    EXPECT_EQ(toolkit.AskFileToSave(), (dir / "cantus.bin").string()) << "an extension stays";

    WithDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(toolkit.AskFileToSave(), std::nullopt) << "cancelled";
}

TEST_F(FilesTest, TheImportDialogOffersMusicXmlScores) {
    std::ofstream(dir / "exercise.mxl") << "x";
    WithDialog([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{"MusicXML scores (*.musicxml *.xml *.mxl)", "All files (*)"}));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.selectFile(QString::fromStdString((dir / "exercise.mxl").string()));
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(toolkit.AskFileToImport(), (dir / "exercise.mxl").string());

    WithDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(toolkit.AskFileToImport(), std::nullopt) << "cancelled";
}

// The format follows the filter chosen when the name typed has no extension of its own.
TEST_F(FilesTest, TheExportDialogNamesTheFileAfterTheFormatChosen) {
    const struct {
        const char* filter;
        const char* typed;
        const char* path;
    } cases[] = {{"PDF document (*.pdf)", "score", "score.pdf"},
                 {"SVG drawing (*.svg)", "score", "score.svg"},
                 {"PNG image (*.png)", "score", "score.png"},
                 {"MusicXML score (*.musicxml)", "score", "score.musicxml"},
                 {"Compressed MusicXML score (*.mxl)", "score.1", "score.1.mxl"},
                 {"MIDI file (*.mid)", "score", "score.mid"},
                 {"PDF document (*.pdf)", "score.svg", "score.svg"},
                 {"PNG image (*.png)", "score.xml", "score.xml"}};
    for (const auto& c : cases) {
        WithDialog([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.nameFilters(),
                      (QStringList{"PDF document (*.pdf)", "SVG drawing (*.svg)",
                                   "PNG image (*.png)", "MusicXML score (*.musicxml)",
                                   "Compressed MusicXML score (*.mxl)", "MIDI file (*.mid)"}));
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            dialog.selectNameFilter(QString::fromUtf8(c.filter));
            dialog.selectFile(QString::fromStdString((dir / c.typed).string()));
            static_cast<QDialog&>(dialog).accept();
        });
        EXPECT_EQ(toolkit.AskFileToExport(), (dir / c.path).string()) << c.filter;
    }
    WithDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(toolkit.AskFileToExport(), std::nullopt) << "cancelled";
}

}  // namespace
}  // namespace discant::qt_testing
