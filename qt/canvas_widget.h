#pragma once

// DiscantCanvas: a window's drawing surface. What the program draws goes at once into a backing
// image at the screen's pixel density; painting the widget only copies that image, so nothing
// but pixels is kept, and a blocked event loop can still show a drawing with RepaintNow().

#include <functional>

#include <QImage>
#include <QWidget>

namespace discant {

class CanvasWidget : public QWidget {
    Q_OBJECT

  public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    // The size drawing coordinates refer to, in points: the fixed size the interface definition
    // gives, or else the widget's size.
    QSize PointSize() const;
    // The backing image, white at first, sized to PointSize() at the current pixel density.
    QImage& Image();
    // Shows the image now, without waiting for the event loop.
    void RepaintNow();
    // Called with each left-button press, in points from the bottom left.
    std::function<void(QPointF at, Qt::KeyboardModifiers modifiers)> pressed;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage image_;
};

}  // namespace discant
