#pragma once

// Where the program's interface definitions, pictures and music font are: a folder named by the
// environment, the installed folder beside the executable, or the source tree it was built from.

#include <QString>
#include <QStringList>

namespace discant {

// Folders to search for resources, most specific first: $DISCANT_RESOURCES,
// <executable>/../share/discant (../../share/discant for a helper in libexec/discant), the
// source tree's resources/.
QStringList ResourceFolders();
// Folders to search for Leland.otf: $DISCANT_FONTS, <executable>/../share/discant/fonts, the
// source tree's third_party/fonts/.
QStringList FontFolders();

// The first existing file of that name in the folders, or an empty string.
QString FindFileIn(const QStringList& folders, const QString& name);

}  // namespace discant
