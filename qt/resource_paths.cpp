/*
 * Builds ordered lists of candidate folders and picks the first one that holds a wanted file. The
 * lists are put together anew at each call, so a changed environment variable, or an application
 * object made in between, shows in the next list. Folders are listed without checking that they
 * exist.
 */
#include "qt/resource_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace discant {

namespace {

QStringList Folders(const char* variable, const QString& installed, const QString& source) {
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty()) folders << fromEnvironment;
    // Before the QApplication exists the executable's folder is unknown.
    if (QCoreApplication::instance() != nullptr) {
        const QDir programs(QCoreApplication::applicationDirPath());
        // With the executable in /opt/bin this gives /opt/share/discant; from /opt/libexec/discant
        // the next entry gives the same folder.
        folders << QDir::cleanPath(programs.filePath(installed));
        // A helper program is installed a folder deeper, in libexec/discant.
        folders << QDir::cleanPath(programs.filePath(QStringLiteral("../") + installed));
    }
    folders << source;
    return folders;
}

}  // namespace

QStringList ResourceFolders() {
    return Folders("DISCANT_RESOURCES", "../share/discant",
                   QStringLiteral(DISCANT_SOURCE_RESOURCES));
}

QStringList FontFolders() {
    return Folders("DISCANT_FONTS", "../share/discant/fonts", QStringLiteral(DISCANT_SOURCE_FONTS));
}

QString FindFileIn(const QStringList& folders, const QString& name) {
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder), name);
        // A folder of that name does not count.
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

}  // namespace discant
