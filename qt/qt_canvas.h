#pragma once

// Drawing on a window's DiscantCanvas: each call paints into the backing image at once, turning
// our points (origin bottom left, y up) into the image's (origin top left, y down).

#include <functional>
#include <optional>
#include <string>

#include <QColor>

#include "qt/score_fonts.h"
#include "view/toolkit.h"

class QPainter;
class QRectF;

namespace discant {

class CanvasWidget;

class QtCanvas final : public Canvas {
  public:
    // `surface` may be null: a window without a canvas draws nothing.
    explicit QtCanvas(CanvasWidget* surface) : surface_(surface) {}
    // Paints with `painter` on a surface `height` points tall instead: a picture file's page.
    QtCanvas(QPainter& painter, double height) : painter_(&painter), height_(height) {}

    // The state every drawing starts with: black, antialiased, smoothed, no font chosen.
    void Reset();

    void SetFillColor(RGBA color) override;
    void FillRect(Rect rect) override;
    void FillOutline(const Outline& outline) override;
    void SelectFont(std::string_view name, double size) override;
    void ShowText(Point at, std::string_view text) override;
    void SetShouldAntialias(bool on) override;
    void SetShouldSmoothFonts(bool on) override;
    bool DrawImageFile(const std::string& path, Point at) override;
    void Flush() override;

  private:
    double Height() const;
    // Paints `paint` (in points, y down) within `bounds`: kept by the window's canvas, or at once
    // on the picture's own painter, its state kept around the call. `covers`: it paints every
    // pixel of `bounds`.
    void Paint(const QRectF& bounds, bool covers, std::function<void(QPainter&)> paint);
    const ScoreFont& Font();
    void ShowMusic(Point at, const QString& text);

    CanvasWidget* surface_ = nullptr;
    QPainter* painter_ = nullptr;
    double height_ = 0;
    QColor fill_{Qt::black};
    bool antialias_ = true;
    bool smooth_ = true;
    std::string fontName_;
    double fontSize_ = 12;
    std::optional<ScoreFont> font_;  // resolved on first use after a change
};

}  // namespace discant
