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
    return painter_ != nullptr ? height_ : surface_->PointSize().height();
}

template <class Paint>
void QtCanvas::WithPainter(Paint&& paint) {
    if (painter_ != nullptr) {
        painter_->save();
        paint(*painter_);
        painter_->restore();
    } else if (surface_ != nullptr) {
        QPainter painter(&surface_->Image());
        paint(painter);
    }
}

void QtCanvas::SetFillColor(RGBA color) {
    fill_ = QColor::fromRgbF(float(Unit(color.red)), float(Unit(color.green)),
                             float(Unit(color.blue)), float(Unit(color.alpha)));
}

void QtCanvas::FillRect(Rect rect) {
    WithPainter([&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, antialias_);
        painter.fillRect(QRectF(rect.x, Height() - rect.y - rect.height, rect.width, rect.height),
                         fill_);
    });
}

void QtCanvas::SelectFont(std::string_view name, double size) {
    fontName_ = name;
    fontSize_ = size;
    font_.reset();
}

void QtCanvas::SetShouldAntialias(bool on) {
    antialias_ = on;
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
    if (text.empty()) return;
    const QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
    WithPainter([&](QPainter& painter) {
        if (Font().music) {
            ShowMusic(painter, at, string);
            return;
        }
        painter.setRenderHint(QPainter::TextAntialiasing, antialias_);
        painter.setFont(Font().font);
        painter.setPen(fill_);
        painter.drawText(QPointF(at.x, Height() - at.y), string);
    });
}

// Music glyphs are filled outlines: drawText would snap their baseline to a whole pixel and
// undo the half-point offsets that centre them on the staff.
void QtCanvas::ShowMusic(QPainter& painter, Point at, const QString& text) {
    const QFont& font = Font().font;
    const QFontMetricsF metrics(font);
    painter.setRenderHint(QPainter::Antialiasing, antialias_);
    double x = at.x;
    for (const QChar character : text) {
        const std::optional<MusicGlyph> glyph = MusicGlyphFor(character, font.pixelSize());
        const QString drawn = glyph ? QString(QChar(glyph->codePoint)) : QString(character);
        QPainterPath path;
        path.addText(
            QPointF(x + (glyph ? glyph->dx : 0), Height() - (at.y + (glyph ? glyph->dy : 0))), font,
            drawn);
        painter.fillPath(path, fill_);
        x += metrics.horizontalAdvance(drawn);
    }
}

bool QtCanvas::DrawImageFile(const std::string& path, Point at) {
    QImageReader reader(QString::fromStdString(path));
    QImage image = reader.read();
    if (image.isNull()) return false;
    // One point per image pixel, whatever density the file claims.
    image.setDevicePixelRatio(1);
    WithPainter([&](QPainter& painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(
            QRectF(at.x, Height() - at.y - image.height(), image.width(), image.height()), image);
    });
    return true;
}

void QtCanvas::Flush() {
    if (surface_ != nullptr) surface_->RepaintNow();
}

}  // namespace discant
