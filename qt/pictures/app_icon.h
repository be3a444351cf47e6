#pragma once

// The application's icon, "TarnIconApp.icns": a leaf of music paper with a short staff and two
// voices in whole notes, note against note. Drawn here, not copied.

#include <QImage>

namespace discant {

inline constexpr int kIconSize = 128;

QImage DrawAppIcon(int size = kIconSize);

}  // namespace discant
