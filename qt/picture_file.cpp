#include "qt/picture_file.h"

#include <cmath>
#include <optional>
#include <string>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "qt/qt_canvas.h"
#include "storage/file_checks.h"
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
    bool SaveScreenshot(const std::string&) override { return false; }

  private:
    QtCanvas canvas_;
    Rect bounds_;
};

bool Paint(QPaintDevice& device, double width, double height,
           const std::function<void(Window&)>& draw) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    PictureWindow window(painter, width, height);
    draw(window);
    return painter.end();
}

bool WritePdf(QSaveFile& file, double width, double height,
              const std::function<void(Window&)>& draw) {
    QPdfWriter pdf(&file);
    pdf.setResolution(kPointsPerInch);
    pdf.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("Discant %1").arg(QString::fromUtf8(ProgramVersion().data())));
    pdf.setTitle(QStringLiteral("Counterpoint"));
    return Paint(pdf, width, height, draw);
}

bool WriteSvg(QSaveFile& file, double width, double height,
              const std::function<void(Window&)>& draw) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setResolution(kPointsPerInch);
    svg.setSize(QSize(int(std::ceil(width)), int(std::ceil(height))));
    svg.setViewBox(QRectF(0, 0, width, height));
    svg.setTitle(QStringLiteral("Counterpoint"));
    return Paint(svg, width, height, draw);
}

bool WritePng(QSaveFile& file, double width, double height,
              const std::function<void(Window&)>& draw) {
    QImage image(int(std::ceil(width * kPicturePixelsPerPoint)),
                 int(std::ceil(height * kPicturePixelsPerPoint)), QImage::Format_RGB32);
    image.setDevicePixelRatio(kPicturePixelsPerPoint);
    image.fill(Qt::white);
    // Twice 72 points an inch, so that a viewer shows it at the size of the score on screen.
    const int dotsPerMeter = int(std::lround(kPointsPerInch * kPicturePixelsPerPoint / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return Paint(image, width, height, draw) && image.save(&file, "PNG");
}

}  // namespace

bool WritePictureFile(const std::string& path, PictureFormat format, double width, double height,
                      const std::function<void(Window&)>& draw) {
    // The rename at commit would put a plain file in place of a device, a pipe or a link.
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) return false;
    QSaveFile file(QString::fromStdString(*target));
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    bool drawn = false;
    switch (format) {
        case PictureFormat::Pdf:
            drawn = WritePdf(file, width, height, draw);
            break;
        case PictureFormat::Svg:
            drawn = WriteSvg(file, width, height, draw);
            break;
        case PictureFormat::Png:
            drawn = WritePng(file, width, height, draw);
            break;
    }
    if (!drawn || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace discant
