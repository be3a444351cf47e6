#pragma once

// The application's icon, "TarnIconApp.icns": a leaf of music paper with a short staff and two
// voices in whole notes, note against note. Drawn here, not copied.

#include <QImage>

class QPainter;

namespace discant {

inline constexpr int kIconSize = 128;

// Paints the icon into a square of kIconSize points from the painter's origin.
void PaintAppIcon(QPainter& painter);

QImage DrawAppIcon(int size = kIconSize);

}  // namespace discant
