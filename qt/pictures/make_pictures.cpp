// discant_pictures: makes the program's pictures at build time.
//
//   discant_pictures HELP_TEXT OUTPUT_FOLDER ICON_THEME_FOLDER ICON_NAME
//
// writes OUTPUT_FOLDER/Help.jpg, the help text laid out as the help page, and
// OUTPUT_FOLDER/TarnIconApp.icns, the icon; and the icon for the desktop into the icon theme's
// folders: ICON_THEME_FOLDER/scalable/apps/ICON_NAME.svg and ICON_THEME_FOLDER/NxN/apps/
// ICON_NAME.png for each size a desktop asks for. It fails when the text does not fit the page.

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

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

// The sizes the desktop's panels, menus and file managers ask for most.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool WriteThemeIcons(const QDir& theme, const QString& name) {
    const QString apps = QStringLiteral("/apps/");
    for (const int size : kIconSizes) {
        const QString folder = QStringLiteral("%1x%1").arg(size) + apps;
        if (!theme.mkpath(folder)) return false;
        if (!Write(discant::DrawAppIcon(size), theme.filePath(folder + name + ".png"), "png"))
            return false;
    }
    const QString scalable = QStringLiteral("scalable") + apps;
    if (!theme.mkpath(scalable)) return false;
    // The same painting as the pictures, kept as vectors.
    QSvgGenerator svg;
    svg.setFileName(theme.filePath(scalable + name + ".svg"));
    svg.setSize(QSize(discant::kIconSize, discant::kIconSize));
    svg.setViewBox(QRect(0, 0, discant::kIconSize, discant::kIconSize));
    svg.setTitle(QStringLiteral("Discant"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    discant::PaintAppIcon(painter);
    return painter.end();
}

}  // namespace

int main(int argc, char** argv) {
    // Laying out text needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 5) {
        std::fputs("usage: discant_pictures HELP_TEXT OUTPUT_FOLDER ICON_THEME_FOLDER ICON_NAME\n",
                   stderr);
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
    if (!WriteThemeIcons(QDir(QString::fromLocal8Bit(argv[3])), QString::fromLocal8Bit(argv[4]))) {
        std::fprintf(stderr, "discant_pictures: cannot write the icons into %s\n", argv[3]);
        return 1;
    }
    return 0;
}
