// discant_pictures: makes the program's two pictures at build time.
//
//   discant_pictures HELP_TEXT OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/Help.jpg, the help text laid out as the help page, and
// OUTPUT_FOLDER/TarnIconApp.icns, the icon. It fails when the text does not fit the page.

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include "qt/pictures/app_icon.h"
#include "qt/pictures/help_page.h"

namespace {

bool Write(const QImage& image, const QString& path, const char* format, int quality = -1) {
    QImageWriter writer(path, format);
    if (quality >= 0) writer.setQuality(quality);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "discant_pictures: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Laying out text needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: discant_pictures HELP_TEXT OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    QFile text(QString::fromLocal8Bit(argv[1]));
    if (!text.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "discant_pictures: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "discant_pictures: cannot make %s\n", argv[2]);
        return 1;
    }

    const discant::HelpPage page = discant::RenderHelpPage(QString::fromUtf8(text.readAll()));
    if (page.textHeight > discant::kHelpPageHeight) {
        std::fprintf(stderr, "discant_pictures: the help text needs %d points, the page has %d\n",
                     page.textHeight, discant::kHelpPageHeight);
        return 1;
    }
    if (!Write(page.image, out.filePath(QStringLiteral("Help.jpg")), "jpeg", 92)) return 1;
    if (!Write(discant::DrawAppIcon(), out.filePath(QStringLiteral("TarnIconApp.icns")), "icns"))
        return 1;
    return 0;
}
