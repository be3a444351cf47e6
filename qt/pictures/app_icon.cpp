#include "qt/pictures/app_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace discant {

namespace {

// A whole note: an oval head with its hole tilted the other way, centred on `centre`.
void DrawWholeNote(QPainter& painter, QPointF centre, double space) {
    QPainterPath head;
    head.addEllipse(centre, 0.82 * space, 0.52 * space);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 0.44 * space, 0.27 * space);
    hole = QTransform().translate(centre.x(), centre.y()).rotate(-55).map(hole);
    painter.fillPath(head.subtracted(hole), painter.pen().color());
}

}  // namespace

QImage DrawAppIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / double(kIconSize), size / double(kIconSize));
    PaintAppIcon(painter);
    return icon;
}

void PaintAppIcon(QPainter& painter) {
    // The leaf, with a soft edge.
    const QRectF leaf(10, 6, 108, 116);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 60, 30, 60));
    painter.drawRoundedRect(leaf.translated(2, 3), 10, 10);
    painter.setBrush(QColor(252, 246, 228));
    painter.setPen(QPen(QColor(150, 110, 70), 1.5));
    painter.drawRoundedRect(leaf, 10, 10);

    // Five lines, 12 apart.
    const double space = 12, top = 40, left = 20, right = 108;
    painter.setPen(QPen(QColor(40, 30, 25), 1.6));
    for (int line = 0; line < 5; ++line)
        painter.drawLine(QPointF(left, top + line * space), QPointF(right, top + line * space));
    // The bar line at the end.
    painter.drawLine(QPointF(right, top), QPointF(right, top + 4 * space));

    // Two voices note against note: G and E a sixth apart, moving out in contrary motion to the
    // octave F.
    painter.setPen(QPen(QColor(25, 20, 20), 1));
    DrawWholeNote(painter, QPointF(46, top + 3 * space), space);
    DrawWholeNote(painter, QPointF(46, top + 0.5 * space), space);
    DrawWholeNote(painter, QPointF(82, top + 3.5 * space), space);
    DrawWholeNote(painter, QPointF(82, top), space);
}

}  // namespace discant
