/*
 * Draws shapes, text, music glyphs and image files given in points that count upwards from the
 * bottom left, flipping each y against Height() for Qt. A drawing method works out its geometry,
 * then hands Paint the bounds and a closure, which runs at once on a given painter or goes to the
 * window's surface. The closures hold copies of the colour, font and shapes, so later changes of
 * state do not reach them. Font settings are only noted until Font() resolves them for the next
 * text.
 */
#include "qt/qt_canvas.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include "qt/canvas_widget.h"

namespace discant {

namespace {

double Unit(double component) {
    return std::clamp(component, 0.0, 1.0);
}

}  // namespace

void QtCanvas::Reset() {
    fill_ = Qt::black;
    antialias_ = true;
    smooth_ = true;
    fontName_.clear();
    fontSize_ = 12;
    font_.reset();
}

double QtCanvas::Height() const {
    // Without a painter the surface must exist; the drawing methods return early when both are
    // null.
    return painter_ != nullptr ? height_ : surface_->PointSize().height();
}

void QtCanvas::Paint(const QRectF& bounds, bool covers, std::function<void(QPainter&)> paint) {
    if (painter_ != nullptr) {
        painter_->save();
        paint(*painter_);
        painter_->restore();
    } else if (surface_ != nullptr) {
        surface_->Paint(bounds, covers, std::move(paint));
    }
}

void QtCanvas::SetFillColor(RGBA color) {
    fill_ = QColor::fromRgbF(float(Unit(color.red)), float(Unit(color.green)),
                             float(Unit(color.blue)), float(Unit(color.alpha)));
}

void QtCanvas::FillRect(Rect rect) {
    if (surface_ == nullptr && painter_ == nullptr) return;
    // Qt wants the top edge: on a height of 100, a rectangle at y 10 that is 20 tall starts at 70.
    const QRectF area(rect.x, Height() - rect.y - rect.height, rect.width, rect.height);
    // A translucent fill lets what lies beneath show through, so only full alpha counts as
    // covering.
    Paint(area, fill_.alpha() == 255,
          [area, color = fill_, antialias = antialias_](QPainter& painter) {
              painter.setRenderHint(QPainter::Antialiasing, antialias);
              painter.fillRect(area, color);
          });
}

void QtCanvas::FillOutline(const Outline& outline) {
    if (surface_ == nullptr && painter_ == nullptr) return;
    const auto flip = [this](Point p) { return QPointF(p.x, Height() - p.y); };
    QPainterPath path(flip(outline.start));
    for (const Outline::Segment& segment : outline.segments) {
        if (segment.curve) {
            path.cubicTo(flip(segment.control1), flip(segment.control2), flip(segment.to));
        } else {
            path.lineTo(flip(segment.to));
        }
    }
    path.closeSubpath();
    // The extra pixel on each side leaves room for antialiased edges, and an outline need not fill
    // its bounds, so it never claims to cover them.
    Paint(path.boundingRect().adjusted(-1, -1, 1, 1), false,
          [path, color = fill_, antialias = antialias_](QPainter& painter) {
              painter.setRenderHint(QPainter::Antialiasing, antialias);
              painter.fillPath(path, color);
          });
}

void QtCanvas::SelectFont(std::string_view name, double size) {
    fontName_ = name;
    fontSize_ = size;
    font_.reset();
}

void QtCanvas::SetShouldAntialias(bool on) {
    antialias_ = on;
    // The font is resolved with this flag too, so one resolved under the old setting is dropped.
    font_.reset();
}

void QtCanvas::SetShouldSmoothFonts(bool on) {
    smooth_ = on;
    font_.reset();
}

const ScoreFont& QtCanvas::Font() {
    if (!font_) font_ = ResolveScoreFont(fontName_, fontSize_, antialias_, smooth_);
    return *font_;
}

void QtCanvas::ShowText(Point at, std::string_view text) {
    if ((surface_ == nullptr && painter_ == nullptr) || text.empty()) return;
    const QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (Font().music) {
        ShowMusic(at, string);
        return;
    }
    // A copy, because the closure must not depend on font_, which the next SelectFont clears.
    const QFont font = Font().font;
    const QPointF baseline(at.x, Height() - at.y);
    const QRectF bounds =
        QFontMetricsF(font).boundingRect(string).translated(baseline).adjusted(-1, -1, 1, 1);
    Paint(bounds, false,
          [font, baseline, string, color = fill_, antialias = antialias_](QPainter& painter) {
              painter.setRenderHint(QPainter::TextAntialiasing, antialias);
              painter.setFont(font);
              painter.setPen(color);
              painter.drawText(baseline, string);
          });
}

// Music glyphs are filled outlines: drawText would snap their baseline to a whole pixel and
// undo the half-point offsets that centre them on the staff.
void QtCanvas::ShowMusic(Point at, const QString& text) {
    const QFont& font = Font().font;
    const QFontMetricsF metrics(font);
    QPainterPath outlines;
    double x = at.x;
    for (const QChar character : text) {
        const std::optional<MusicGlyph> glyph = MusicGlyphFor(character, font.pixelSize());
        const QString drawn = glyph ? QString(QChar(glyph->codePoint)) : QString(character);
        // dy counts upwards like at.y, so it is added before the flip: height 100, y 50 and dy 0.5
        // give a baseline at 49.5. A character without a music glyph is drawn as itself,
        // unshifted.
        outlines.addText(
            QPointF(x + (glyph ? glyph->dx : 0), Height() - (at.y + (glyph ? glyph->dy : 0))), font,
            drawn);
        // The advance leaves out dx, so an offset moves its own glyph and not those after it.
        x += metrics.horizontalAdvance(drawn);
    }
    Paint(outlines.boundingRect().adjusted(-1, -1, 1, 1), false,
          [outlines, color = fill_, antialias = antialias_](QPainter& painter) {
              painter.setRenderHint(QPainter::Antialiasing, antialias);
              painter.fillPath(outlines, color);
          });
}

bool QtCanvas::DrawImageFile(const std::string& path, Point at) {
    QImageReader reader(QString::fromStdString(path));
    QImage image = reader.read();
    if (image.isNull()) return false;
    // The file is read before this test, so the result tells whether it could be read even when
    // there is nothing to draw on.
    if (surface_ == nullptr && painter_ == nullptr) return true;
    // One point per image pixel, whatever density the file claims.
    image.setDevicePixelRatio(1);
    // `at` is the picture's bottom left corner: on a height of 100, an image 30 tall at y 10 has
    // its top at 60.
    const QRectF area(at.x, Height() - at.y - image.height(), image.width(), image.height());
    Paint(area, !image.hasAlphaChannel(), [area, image](QPainter& painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, image);
    });
    return true;
}

void QtCanvas::Flush() {
    if (surface_ != nullptr) surface_->RepaintNow();
}

}  // namespace discant
