// The open, save, import and export dialogs on Qt; the files themselves are written by the core.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "qt/tests/toolkit_fixture.h"

namespace discant::qt_testing {
namespace {

// Drives the toolkit's modal file dialogs from inside and checks the path each one returns. A test
// first queues an action with WithDialog, then calls the toolkit, which blocks while the dialog is
// up; the action runs in the dialog's event loop, inspects it, picks a file and accepts or
// rejects. The order matters, since nothing could reach the dialog once the call is blocking.
// Accepting gives a path and cancelling gives nullopt. Files live in a directory of the fixture's
// own.
class FilesTest : public ToolkitTest {
  protected:
    FilesTest() {
        // A run that died may have left a directory under the same process id, so it is emptied
        // before use.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~FilesTest() override {
        // Owner rights come back before the removal, because a directory that may not be written
        // to cannot be emptied.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir);
    }

    // The process id keeps test processes running side by side out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("discant-qt-files-" + std::to_string(::getpid()));
};

// Runs `act` on the file dialog once it is up.
void WithDialog(std::function<void(QFileDialog&)> act) {
    // A zero timer fires only once an event loop runs, here the dialog's own. WithDialog has
    // returned by then, so the lambda holds its own copy of the action.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog";
        act(*dialog);
    });
}

TEST_F(FilesTest, TheOpenDialogOffersCompositionsAndAllFiles) {
    // The dialog is in ExistingFile mode and accepts only a file that is there, so one is made
    // first; its content does not matter.
    std::ofstream(dir / "piece.discant") << "x";
    WithDialog([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{"Discant compositions (*.discant)", "All files (*)"}));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.selectFile(QString::fromStdString((dir / "piece.discant").string()));
        // QFileDialog makes accept protected while QDialog has it public. The call is virtual, so
        // the file dialog's own checks still run through the cast.
        static_cast<QDialog&>(dialog).accept();  // as the Open or Save button
    });
    EXPECT_EQ(toolkit.AskFileToOpen(), (dir / "piece.discant").string());

    WithDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(toolkit.AskFileToOpen(), std::nullopt) << "cancelled";
}

TEST_F(FilesTest, TheSaveDialogAddsOurExtensionToANameWithout) {
    WithDialog([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        // Unlike the open dialog, this one takes a name that does not exist yet; the test expects
        // "cantus" to come back as "cantus.discant".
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
    // A known extension in the typed name wins over the filter: "score.svg" stays under the PDF
    // filter, and "score.xml" stays though no filter here lists it. The ".1" of "score.1" does not
    // count as one, so the result is "score.1.mxl".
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
        // Capturing the case by reference is sound because the dialog call below returns only
        // after the action has run, within the same turn of the loop.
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
