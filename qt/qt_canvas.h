#pragma once

// Drawing on a window's DiscantCanvas: each call paints at once and is kept by the canvas as a
// vector operation, turning our points (origin bottom left, y up) into the canvas's (origin top
// left, y down).

#include <optional>
#include <string>

#include <QColor>

#include "qt/score_fonts.h"
#include "view/toolkit.h"

class QPainter;

namespace discant {

class CanvasWidget;

class QtCanvas final : public Canvas {
  public:
    // `surface` may be null: a window without a canvas draws nothing.
    explicit QtCanvas(CanvasWidget* surface) : surface_(surface) {}

    // The state every drawing starts with: black, antialiased, smoothed, no font chosen.
    void Reset();

    void SetFillColor(RGBA color) override;
    void FillRect(Rect rect) override;
    void SelectFont(std::string_view name, double size) override;
    void ShowText(Point at, std::string_view text) override;
    void SetShouldAntialias(bool on) override;
    void SetShouldSmoothFonts(bool on) override;
    bool DrawImageFile(const std::string& path, Point at) override;
    void Flush() override;

  private:
    double Height() const;
    const ScoreFont& Font();
    void ShowMusic(Point at, const QString& text);

    CanvasWidget* surface_;
    QColor fill_{Qt::black};
    bool antialias_ = true;
    bool smooth_ = true;
    std::string fontName_;
    double fontSize_ = 12;
    std::optional<ScoreFont> font_;  // resolved on first use after a change
};

}  // namespace discant
