#pragma once

// DiscantCanvas: a window's drawing surface. What the program draws is painted at once into a
// backing image at the screen's pixel density and kept as a list of vector operations in points,
// so that a canvas made to scale ("scales" in the interface definition) draws everything again,
// crisp, when its window is resized or zoomed. An opaque fill drops the operations it hides, so
// the list holds about what is visible. Painting the widget only copies the image, and a blocked
// event loop can still show a drawing with RepaintNow().

#include <functional>
#include <vector>

#include <QImage>
#include <QWidget>

namespace discant {

class CanvasWidget : public QWidget {
    Q_OBJECT

  public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    // The size drawing coordinates refer to, in points: the size the interface definition gives
    // (fixed, or the least for a scaling canvas), or else the widget's size.
    QSize PointSize() const;
    // From now on the drawing scales with the widget, which may grow beyond its least size.
    void MakeScalable();
    bool Scalable() const { return scalable_; }
    // The least size becomes the point size times `zoom`; the window follows.
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }
    // The drawing grows beyond the size its definition gives, or returns to it; the window keeps
    // showing that size and scrolls over the rest. What was drawn keeps its place from the
    // bottom left.
    void SetDrawingSize(QSize points);

    // Paints `paint` (in points, y down) now and keeps it. `covers`: it paints every pixel of
    // `bounds` opaquely, and what lies wholly inside is dropped. Null bounds are never dropped.
    void Paint(const QRectF& bounds, bool covers, std::function<void(QPainter&)> paint);
    // The backing image for the present size, scale and density, drawn again when they changed.
    QImage& Image();
    // The drawing at one pixel per point.
    QImage ActualSize();
    // Shows the image now, without waiting for the event loop.
    void RepaintNow();
    // Called with each left-button press, in points from the bottom left.
    std::function<void(QPointF at, Qt::KeyboardModifiers modifiers)> pressed;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    struct Operation {
        QRectF bounds;
        std::function<void(QPainter&)> paint;
    };
    // Points to pixels: 1 unless the canvas scales.
    double Scale() const;
    QImage Render(QSize pixels, double ratio, double scale) const;

    // A scroll area around the canvas shows the defined size, its scroll bars included.
    void FitScroller();

    QImage image_;
    double imageScale_ = 1;
    std::vector<Operation> operations_;
    bool scalable_ = false;
    QSize design_;   // the drawing's size in points
    QSize defined_;  // the definition's
    double zoom_ = 1;
};

}  // namespace discant
