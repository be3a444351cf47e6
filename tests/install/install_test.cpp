// `cmake --install` into a scratch prefix: the files a desktop looks for, clean under the
// desktop's own validators, manual pages that render, and an installed program that finds its
// resources from its prefix wherever it is started.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>

#include "tests/support/shell_output.h"

namespace discant::testing {
namespace {

namespace fs = std::filesystem;

// Set by the build. It is the file stem of the desktop entry, the metainfo, the MIME package and
// the icons, so the names installed must follow it.
const std::string kAppId = DISCANT_APP_ID;

// Standard error joins standard output.
ShellRun Shell(const std::string& command) {
    // Added after the caller's text, so in a chain such as "cd folder && env ... program" it
    // applies to the program, the last command.
    return RunShell(command + " 2>&1");
}

// Keeps spaces and shell characters in a path literal. The path must not itself hold a single
// quote, as none is escaped.
std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A file that can't be opened gives an empty string, not an error. Searches in the result then
// fail on their own, and the check for help.txt below relies on it to show absence.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One installation per test process, into a short scratch path (fontconfig under
// AddressSanitizer dislikes long ones), removed at the end.
class InstalledTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "dI.XXXXXX").string();
        // mkdtemp writes the final name over the X's in pattern, so it needs a string it may
        // change; the path then keeps its own copy. root_ must be set before the install command
        // is built, because Prefix() reads it.
        root_ = new fs::path(mkdtemp(pattern.data()));
        const ShellRun install = Shell(std::string(CMAKE_COMMAND) + " --install " +
                                       Quote(DISCANT_BUILD_DIR) + " --prefix " + Quote(Prefix()));
        ASSERT_EQ(install.status, 0) << install.out;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root_);
        delete root_;
    }
    // One level below root_, which leaves room beside the prefix for a working folder that is
    // removed along with it.
    static fs::path Prefix() { return *root_ / "p"; }
    static fs::path Share() { return Prefix() / "share"; }

  private:
    static fs::path* root_;
};

// Null until SetUpTestSuite has run, so Prefix() and Share() may be called only from then until
// the suite is torn down.
fs::path* InstalledTest::root_ = nullptr;

TEST_F(InstalledTest, EveryFileIsWhereTheDesktopLooks) {
    // Each entry must be relative, the sound module's included: joining an absolute path to
    // Prefix() would discard the prefix and test some other file.
    const fs::path files[] = {
        "bin/discant",
        "bin/discant-cli",
        "libexec/discant/discant-render",
        "libexec/discant/discant-draw",
        DISCANT_SOUND_MODULE,
        "share/discant/MainWindow.ui",
        "share/discant/AboutWindow.ui",
        "share/discant/Help.jpg",
        "share/discant/TarnIconApp.icns",
        "share/discant/fonts/Leland.otf",
        "share/discant/fonts/Leland-LICENSE.txt",
        "share/applications/" + kAppId + ".desktop",
        "share/metainfo/" + kAppId + ".metainfo.xml",
        "share/mime/packages/" + kAppId + ".xml",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/man/man1/discant.1",
        "share/man/man1/discant-cli.1",
        "share/doc/discant/LICENSE",
    };
    for (const fs::path& file : files) EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    EXPECT_NE(ReadAll(Share() / "discant/fonts/Leland-LICENSE.txt").find("SIL OPEN FONT LICENSE"),
              std::string::npos);
    EXPECT_NE(ReadAll(Share() / "doc/discant/LICENSE").find("GNU GENERAL PUBLIC LICENSE"),
              std::string::npos);
    // ReadAll gives an empty string for a missing file, which is the case meant here.
    EXPECT_EQ(ReadAll(Share() / "discant/help.txt"), "") << "the help text is drawn, not shipped";

    const QSvgRenderer scalable(QString::fromStdString(
        (Share() / "icons/hicolor/scalable/apps" / (kAppId + ".svg")).string()));
    EXPECT_TRUE(scalable.isValid());
    EXPECT_EQ(scalable.viewBox(), QRect(0, 0, 128, 128));
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const QImage icon(QString::fromStdString(
            (Share() / "icons/hicolor" / folder / "apps" / (kAppId + ".png")).string()));
        // An icon that is missing or can't be read loads as a null image of size 0 by 0, so this
        // also tests that the file is there.
        EXPECT_EQ(icon.size(), QSize(size, size)) << folder;
        // The paper leaf fills the middle; the corners stay clear.
        EXPECT_EQ(icon.pixelColor(size / 2, size / 2).alpha(), 255) << folder;
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0) << folder;
    }
}

TEST_F(InstalledTest, TheDesktopsValidatorsFindNothingToSay) {
    const ShellRun entry =
        Shell("desktop-file-validate " + Quote(Share() / "applications" / (kAppId + ".desktop")));
    EXPECT_EQ(entry.status, 0) << entry.out;
    // The validator can print warnings and hints and still exit with 0, so the status alone isn't
    // enough.
    EXPECT_EQ(entry.out, "");
    // --no-net keeps the result from depending on whether the addresses in the metainfo can be
    // reached.
    const ShellRun metainfo = Shell("appstreamcli validate --no-net " +
                                    Quote(Share() / "metainfo" / (kAppId + ".metainfo.xml")));
    EXPECT_EQ(metainfo.status, 0) << metainfo.out;
    EXPECT_NE(metainfo.out.find("Validation was successful"), std::string::npos) << metainfo.out;
    EXPECT_EQ(metainfo.out.find("W:"), std::string::npos) << metainfo.out;

    // The desktop entry opens the type the MIME database learns from our package.
    const std::string desktop = ReadAll(Share() / "applications" / (kAppId + ".desktop"));
    EXPECT_NE(desktop.find("MimeType=application/x-discant;"), std::string::npos);
    EXPECT_NE(desktop.find("Exec=discant %f"), std::string::npos);
    // Builds the database inside the scratch prefix, leaving the user's own alone. It writes the
    // globs2 file read next, hence the assertion.
    const ShellRun mime = Shell("update-mime-database " + Quote(Share() / "mime"));
    ASSERT_EQ(mime.status, 0) << mime.out;
    // A line of globs2 begins with a weight, as in "50:application/x-discant:*.discant"; the
    // search leaves it out, so any weight will do.
    EXPECT_NE(ReadAll(Share() / "mime/globs2").find("application/x-discant:*.discant"),
              std::string::npos);
}

TEST_F(InstalledTest, TheManualPagesRender) {
    for (const char* page : {"discant.1", "discant-cli.1"}) {
        const fs::path path = Share() / "man/man1" / page;
        const ShellRun warnings =
            Shell("MANWIDTH=80 man --warnings -l " + Quote(path) + " >/dev/null");
        EXPECT_EQ(warnings.status, 0) << page;
        EXPECT_EQ(warnings.out, "") << page;
        // -l takes the page from the given path, so the installed copy is shown and not one that
        // man finds on its search path.
        const ShellRun shown = Shell("MANWIDTH=80 man -l " + Quote(path));
        EXPECT_NE(shown.out.find("NAME"), std::string::npos) << page;
        EXPECT_NE(shown.out.find("SYNOPSIS"), std::string::npos) << page;
    }
}

TEST_F(InstalledTest, TheInstalledProgramsRunFromAnotherFolder) {
    // A help picture of one colour in the prefix shows that the program reads its prefix, not the
    // tree it was built from.
    QImage blue(600, 1152, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    // This overwrites the picture in the installation all the tests share. The test of the file
    // list asks only that Help.jpg exists, so the two can run in either order.
    ASSERT_TRUE(blue.save(QString::fromStdString((Share() / "discant/Help.jpg").string()), "JPEG"));

    const fs::path elsewhere = Prefix().parent_path() / "w";
    fs::create_directories(elsewhere);
    // The temporary stream is destroyed at the end of the statement, so the script is complete on
    // disk before the program starts. Its file names are relative and land in the working folder.
    std::ofstream(elsewhere / "s.txt") << "command Ion1\ncommand Conv\nstate s.json\n"
                                          "command help\nscreenshot help help.png\nquit\n";
    // Unsetting the two variables leaves the program to find its resources and fonts by itself,
    // and the XDG folders keep the user's settings out. The string ends among env's arguments, so
    // a caller can add one more assignment before the program, as the playback run does with
    // LD_DEBUG.
    const std::string environment = "cd " + Quote(elsewhere) +
                                    " && env -u DISCANT_RESOURCES -u DISCANT_FONTS"
                                    " QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=. "
                                    "XDG_CONFIG_HOME=c ASAN_OPTIONS=detect_leaks=0 ";
    const ShellRun program =
        Shell(environment + Quote(Prefix() / "bin/discant") + " --script s.txt --seed 1");
    ASSERT_EQ(program.status, 0) << program.out;
    EXPECT_EQ(program.out.find("not found"), std::string::npos) << program.out;
    // If the state was never written, ReadAll returns an empty string and parse throws, which also
    // fails the test.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(elsewhere / "s.json"))["solutionFound"], 1);
    const QImage help(QString::fromStdString((elsewhere / "help.png").string()));
    ASSERT_FALSE(help.isNull());
    const QColor middle = help.pixelColor(help.width() / 2, help.height() / 2);
    // Bounds and not exact values, since JPEG is lossy and pure blue may come back slightly
    // changed.
    EXPECT_GT(middle.blue(), 200);
    EXPECT_LT(middle.red(), 60);

    // Its sound comes from the module in the prefix, loaded at the first playback.
    std::ofstream(elsewhere / "play.txt") << "command Ion1\ncommand Conv\ncommand play\nquit\n";
    // LD_DEBUG=files makes the dynamic loader report each library it opens on standard error,
    // which Shell joins to the output. The full path under the prefix is searched for, so a module
    // loaded from the build tree would not pass.
    const ShellRun played =
        Shell(environment + "LD_DEBUG=files " + Quote(Prefix() / "bin/discant") +
              " --script play.txt --seed 1 --audio-out played.wav");
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find((Prefix() / DISCANT_SOUND_MODULE).string()), std::string::npos);
    // Far above the 44 bytes of a plain WAV header, so a file without any sound in it fails.
    EXPECT_GT(fs::file_size(elsewhere / "played.wav"), 100000u);

    const ShellRun cli = Shell(environment + Quote(Prefix() / "bin/discant-cli") +
                               " render --sample Ion1 --solve --seed 1 --wav ion1.wav");
    EXPECT_EQ(cli.status, 0) << cli.out;
    EXPECT_GT(fs::file_size(elsewhere / "ion1.wav"), 100000u);
    const ShellRun picture = Shell(environment + Quote(Prefix() / "bin/discant-cli") +
                                   " export --sample Ion1 --solve --seed 1 -o ion1.pdf");
    EXPECT_EQ(picture.status, 0) << picture.out;
    EXPECT_EQ(picture.out, "") << "the helper finds the music font in the prefix";
    EXPECT_TRUE(ReadAll(elsewhere / "ion1.pdf").starts_with("%PDF-"));
    const ShellRun version = Shell(Quote(Prefix() / "bin/discant-cli") + " --version");
    // The whole output is compared, standard error included, so any extra message fails too.
    EXPECT_EQ(version.out, "discant-cli " DISCANT_VERSION "\n");
}

}  // namespace
}  // namespace discant::testing

// The tests use Qt's image and SVG classes, so this main keeps a QGuiApplication alive for the
// whole run. InitGoogleTest comes first and takes its own flags out of argv before Qt reads the
// rest.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Must come before the application is constructed, since that is when Qt picks its platform.
    // Offscreen lets the tests run without a display, and a platform the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
