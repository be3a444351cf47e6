// discant-draw: the drawing half of `discant-cli export` for pictures. It alone loads Qt, so the
// other commands start without it. It draws the piece it is handed, as the program's main window
// shows it, into a PDF, SVG or PNG file, offscreen.

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>

#include <QApplication>

#include "cli/commands.h"
#include "cli/file_io.h"
#include "cli/helper_process.h"
#include "model/utf8_text.h"
#include "qt/picture_file.h"
#include "qt/qt_toolkit.h"
#include "storage/replacing_file.h"
#include "view/score_picture.h"

using namespace discant;
using namespace discant::cli;

namespace {

// The helper speaks for discant-cli in its own words; Qt's notes about the offscreen session
// (no runtime folder, no window system) mean nothing to the person who asked for a picture.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    std::cerr << "discant-draw: " << message.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    // A file grown past the size limit is a failed write to report, not a reason to die with a
    // temporary file left behind; so is a stop asked for.
    std::signal(SIGXFSZ, SIG_IGN);
    RemoveUnfinishedFilesWhenStopped();
    const std::optional<HelperRequest> request = ReadHelperRequest();
    const std::optional<PictureFormat> format =
        request ? PictureFormatNamed(request->format) : std::nullopt;
    if (!format) {
        std::cerr << "discant-draw: give the piece as discant-cli does\n";
        return kExitBadInput;
    }
    // Drawing into a file needs fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepSeriousMessages);
    QApplication application(argc, argv);
    QtToolkit toolkit;

    const Piece& c = request->piece;
    const ScorePictureContent content{
        .sopranoShown = c.counterpointShown,
        .harmonicRow = request->harmonicRow,
        .melodicRow = request->melodicRow,
        .grandStaff = OnGrandStaff(c, StaffChoice::ByPiece),
        .title = !request->title.empty()
                     ? request->title
                     : ShownAsUtf8(std::filesystem::path(request->output).stem().string()),
    };
    const std::optional<std::vector<std::uint8_t>> bytes =
        ScorePictureBytes(toolkit, c, content, *format, PaperFromEnvironment());
    if (!bytes) {
        std::cerr << "discant-cli: cannot draw the score\n";
        return kExitBadInput;
    }
    if (const auto error = WriteOutputFile(request->output, *bytes)) {
        std::cerr << "discant-cli: " << *error << '\n';
        return kExitBadInput;
    }
    return kExitOk;
}
