#include "qt/picture_file.h"

#include <cmath>
#include <optional>
#include <string>

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "qt/qt_canvas.h"
#include "storage/program_info.h"

namespace discant {

namespace {

// One point, the unit of the drawing calls, as a PDF and an SVG count it.
constexpr int kPointsPerInch = 72;

// A window that is a picture's page: drawing goes to the painter, nothing else happens.
class PictureWindow final : public Window {
  public:
    PictureWindow(QPainter& painter, double width, double height)
        : canvas_(painter, height), bounds_{0, 0, width, height} {}

    std::string DefinitionName() const override { return "Picture"; }
    void Show() override {}
    void Hide() override {}
    void Select() override {}
    bool IsVisible() const override { return false; }
    Rect ContentBounds() const override { return bounds_; }
    Control* FindControl(ControlID) override { return nullptr; }
    void ClearKeyboardFocus() override {}
    void InstallCommandHandler(CommandHandler) override {}
    void InstallKeyHandler(KeyHandler) override {}
    void SetHidesOnClose(bool) override {}
    void SetTitle(std::string_view) override {}
    void SetZoom(double) override {}
    double Zoom() const override { return 1; }
    Canvas& BeginDrawing() override {
        canvas_.Reset();
        return canvas_;
    }
    void EndDrawing() override {}
    std::optional<std::vector<std::uint8_t>> Screenshot() override { return std::nullopt; }

  private:
    QtCanvas canvas_;
    Rect bounds_;
};

using Parts = std::span<const PicturePart>;

// Each part on a window of its own, moved and scaled into its area (y up, as the parts draw).
bool Paint(QPaintDevice& device, double height, Parts parts) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (const PicturePart& part : parts) {
        if (part.width <= 0 || part.height <= 0) continue;
        painter.save();
        painter.translate(part.area.x, height - part.area.y - part.area.height);
        painter.scale(part.area.width / part.width, part.area.height / part.height);
        PictureWindow window(painter, part.width, part.height);
        part.draw(window);
        painter.restore();
    }
    return painter.end();
}

// A page of a standard size is named so, for the reader's print dialog.
QPageSize PageSizeOf(double width, double height) {
    const QSizeF points(width, height);
    const QPageSize::PageSizeId id = QPageSize::id(points, QPageSize::Point);
    return id == QPageSize::Custom ? QPageSize(points, QPageSize::Point) : QPageSize(id);
}

bool WritePdf(QIODevice& file, double width, double height, Parts parts) {
    QPdfWriter pdf(&file);
    pdf.setResolution(kPointsPerInch);
    pdf.setPageSize(PageSizeOf(width, height));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("Discant %1").arg(QString::fromUtf8(ProgramVersion().data())));
    pdf.setTitle(QStringLiteral("Counterpoint"));
    return Paint(pdf, height, parts);
}

bool WriteSvg(QIODevice& file, double width, double height, Parts parts) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setResolution(kPointsPerInch);
    svg.setSize(QSize(int(std::ceil(width)), int(std::ceil(height))));
    svg.setViewBox(QRectF(0, 0, width, height));
    svg.setTitle(QStringLiteral("Counterpoint"));
    return Paint(svg, height, parts);
}

bool WritePng(QIODevice& file, double width, double height, Parts parts) {
    QImage image(int(std::ceil(width * kPicturePixelsPerPoint)),
                 int(std::ceil(height * kPicturePixelsPerPoint)), QImage::Format_RGB32);
    image.setDevicePixelRatio(kPicturePixelsPerPoint);
    image.fill(Qt::white);
    // Twice 72 points an inch, so that a viewer shows it at the size of the score on screen.
    const int dotsPerMeter = int(std::lround(kPointsPerInch * kPicturePixelsPerPoint / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return Paint(image, height, parts) && image.save(&file, "PNG");
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PictureFileBytes(
    PictureFormat format, double width, double height, const std::function<void(Window&)>& draw) {
    const PicturePart whole{{0, 0, width, height}, width, height, draw};
    return PictureFileBytes(format, width, height, Parts(&whole, 1));
}

std::optional<std::vector<std::uint8_t>> PictureFileBytes(PictureFormat format, double width,
                                                          double height, Parts parts) {
    // Drawn in memory: a score is tens of kilobytes, and the file is written whole afterwards.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    switch (format) {
        case PictureFormat::Pdf:
            drawn = WritePdf(buffer, width, height, parts);
            break;
        case PictureFormat::Svg:
            drawn = WriteSvg(buffer, width, height, parts);
            break;
        case PictureFormat::Png:
            drawn = WritePng(buffer, width, height, parts);
            break;
    }
    buffer.close();
    if (!drawn || bytes.isEmpty()) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace discant
