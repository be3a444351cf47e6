/*
 * Keeps the drawing in two forms: a list of paint closures in points, and an image in device
 * pixels made from them. Paint adds to both, paintEvent copies the image to the screen, and Image
 * replays the list when size, density or scale no longer match. Zooming and growing change sizes
 * and leave the redrawing to the next Image call. A closure can therefore run many times, long
 * after Paint returned, and must own or outlive whatever it draws from.
 */
#include "qt/canvas_widget.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace discant {

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    // A click on the score takes the keyboard from the note field, so the space bar plays.
    setFocusPolicy(Qt::ClickFocus);
}

QSize CanvasWidget::PointSize() const {
    if (scalable_) return design_;
    if (minimumSize() == maximumSize() && !minimumSize().isEmpty()) return minimumSize();
    return size();
}

void CanvasWidget::MakeScalable() {
    // Without a least size, the widget's present size becomes the design. defined_ keeps this
    // first value as the floor for SetDrawingSize, while design_ may grow.
    design_ = minimumSize().isEmpty() ? size() : minimumSize();
    defined_ = design_;
    scalable_ = true;
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CanvasWidget::SetZoom(double zoom) {
    if (!scalable_) return;
    zoom_ = zoom;
    setMinimumSize(int(std::lround(design_.width() * zoom)),
                   int(std::lround(design_.height() * zoom)));
    updateGeometry();
    FitScroller();
    if (QWidget* top = window(); top != nullptr && !top->isMaximized() && !top->isFullScreen())
        top->adjustSize();
    update();
}

void CanvasWidget::SetDrawingSize(QSize points) {
    if (!scalable_) return;
    // Neither side goes below the definition: with 600 x 400 defined, a request for 500 x 700
    // gives 600 x 700.
    const QSize size = points.expandedTo(defined_);
    if (size == design_) return;
    // Drawing coordinates count from the bottom: a taller drawing moves what is drawn down.
    const double rise = size.height() - design_.height();
    if (rise != 0) {
        for (Operation& operation : operations_) {
            // The bounds move along with the closure, so that Paint's test for hidden operations
            // still compares like with like. Growing from 400 to 700 shifts by 300 and returning
            // shifts by -300; the nested translations cancel out.
            operation.bounds.translate(0, rise);
            operation.paint = [paint = std::move(operation.paint), rise](QPainter& painter) {
                painter.translate(0, rise);
                paint(painter);
            };
        }
    }
    design_ = size;
    // Image() compares only pixel size, density and scale, and these can stay the same although
    // the operations have moved. An empty image forces the redraw.
    image_ = QImage();
    SetZoom(zoom_);
}

void CanvasWidget::FitScroller() {
    // A scroll area holds its widget inside a viewport, so the area is the canvas's grandparent. A
    // taller drawing brings a vertical bar, which takes up width, and a wider one a horizontal
    // bar, which takes up height.
    QWidget* viewport = parentWidget();
    auto* area =
        qobject_cast<QScrollArea*>(viewport != nullptr ? viewport->parentWidget() : nullptr);
    if (area == nullptr) return;
    const bool wide = design_.width() > defined_.width();
    const bool tall = design_.height() > defined_.height();
    const int width = int(std::lround(defined_.width() * zoom_)) +
                      (tall ? area->verticalScrollBar()->sizeHint().width() : 0);
    const int height = int(std::lround(defined_.height() * zoom_)) +
                       (wide ? area->horizontalScrollBar()->sizeHint().height() : 0);
    area->setMinimumSize(width, height);
}

QSize CanvasWidget::sizeHint() const {
    if (!scalable_) return QWidget::sizeHint();
    return minimumSize();
}

double CanvasWidget::Scale() const {
    if (!scalable_ || design_.isEmpty()) return 1;
    // The smaller ratio fits the whole drawing undistorted: a 600 x 400 design in a 900 x 500
    // widget gives min(1.5, 1.25) = 1.25. The lower limit keeps the division in mousePressEvent
    // away from zero.
    return std::max(
        1e-3, std::min(double(width()) / design_.width(), double(height()) / design_.height()));
}

QImage CanvasWidget::Render(QSize pixels, double ratio, double scale) const {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    for (const Operation& operation : operations_) {
        painter.save();
        operation.paint(painter);
        painter.restore();
    }
    return image;
}

QImage& CanvasWidget::Image() {
    const qreal ratio = devicePixelRatioF();
    const double scale = Scale();
    const QSizeF shown = scalable_ ? QSizeF(size()) : QSizeF(PointSize());
    // Rounded up so that a fractional density leaves no bare edge: 101 points at 1.25 need 126.25
    // pixels and get 127.
    const QSize pixels(int(std::ceil(shown.width() * ratio)),
                       int(std::ceil(shown.height() * ratio)));
    if (image_.size() != pixels || image_.devicePixelRatio() != ratio || imageScale_ != scale) {
        image_ = Render(pixels, ratio, scale);
        imageScale_ = scale;
    }
    return image_;
}

void CanvasWidget::Paint(const QRectF& bounds, bool covers, std::function<void(QPainter&)> paint) {
    if (covers && !bounds.isNull()) {
        std::erase_if(operations_, [&bounds](const Operation& earlier) {
            return !earlier.bounds.isNull() && bounds.contains(earlier.bounds);
        });
    }
    // The image is brought up to date before the new operation joins the list. Were it added
    // first, a redraw here would paint it once and the lines below a second time, which shows with
    // translucent colours.
    QImage& image = Image();
    {
        QPainter painter(&image);
        painter.scale(imageScale_, imageScale_);
        paint(painter);
    }
    operations_.push_back({bounds, std::move(paint)});
}

QImage CanvasWidget::ActualSize() {
    // The scale alone is not enough: a widget wider than its design can have scale 1 and still a
    // larger image, so the size is compared too.
    if (Scale() == 1 && devicePixelRatioF() == 1 && Image().size() == PointSize()) return Image();
    return Render(PointSize(), 1, 1);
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
    // Points, whatever the zoom.
    const QPointF at = event->position() / Scale();
    // Qt counts y from the top, the handler from the bottom: a press 50 points down a 400-point
    // drawing arrives as y = 350.
    pressed(QPointF(at.x(), PointSize().height() - at.y()), event->modifiers());
}

}  // namespace discant
