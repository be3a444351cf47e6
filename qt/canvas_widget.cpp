#include "qt/canvas_widget.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>

namespace discant {

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    // A click on the score takes the keyboard from the note field, so the space bar plays.
    setFocusPolicy(Qt::ClickFocus);
}

QSize CanvasWidget::PointSize() const {
    if (minimumSize() == maximumSize() && !minimumSize().isEmpty()) return minimumSize();
    return size();
}

QImage& CanvasWidget::Image() {
    const qreal ratio = devicePixelRatioF();
    const QSize points = PointSize();
    const QSize pixels(int(std::ceil(points.width() * ratio)),
                       int(std::ceil(points.height() * ratio)));
    if (image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        QImage fresh(pixels, QImage::Format_ARGB32_Premultiplied);
        fresh.setDevicePixelRatio(ratio);
        fresh.fill(Qt::white);
        if (!image_.isNull()) {
            // Keep what was drawn, anchored at the bottom left like the coordinates.
            QPainter painter(&fresh);
            const QSizeF old = image_.deviceIndependentSize();
            painter.drawImage(QPointF(0, points.height() - old.height()), image_);
        }
        image_ = fresh;
    }
    return image_;
}

void CanvasWidget::RepaintNow() {
    if (isVisible()) repaint();
}

void CanvasWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), Image());
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !pressed) return;
    const QPointF at = event->position();
    pressed(QPointF(at.x(), PointSize().height() - at.y()), event->modifiers());
}

}  // namespace discant
