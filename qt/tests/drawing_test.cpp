// Drawing lands where the points say: origin bottom left, y up, one pixel per point in the
// screenshot, the music glyphs where docs/fonts.md measured them. Also run at twice the pixel
// density (see CMakeLists.txt).

#include <cmath>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QTemporaryDir>

#include "qt/canvas_widget.h"
#include "qt/score_fonts.h"
#include "qt/tests/toolkit_fixture.h"

namespace discant::qt_testing {
namespace {

// Draws on the main window's canvas and checks the result pixel by pixel. Where a picture is read
// back, the Drawing lives in an inner block and is destroyed first. The picture is either the PNG
// screenshot, which stays at one pixel per point, or the canvas's backing image, which follows
// zoom and screen density, so its coordinates are multiplied by the device pixel ratio. Image rows
// count down from the top while points count up, hence the subtractions from the height. The font
// name test needs no window.
constexpr RGBA kRed{1, 0, 0, 1};
constexpr RGBA kWhite{1, 1, 1, 1};
constexpr RGBA kBlack{0, 0, 0, 1};

// The ink of a picture in points, y up: the smallest box around every pixel that is not white.
struct Ink {
    double left = 0, right = 0, bottom = 0, top = 0;
};
std::optional<Ink> InkOf(const QImage& image) {
    // The minima start past the last pixel and the maxima before the first, so the first inked
    // pixel sets all four.
    int minX = image.width(), maxX = -1, minRow = image.height(), maxRow = -1;
    for (int row = 0; row < image.height(); ++row) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pure white is blank: even the palest antialiased pixel counts as ink, so the
            // box rounds outward around soft edges.
            if (image.pixelColor(x, row) == Qt::white) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    // A blank or null picture has no box, so callers must check the optional before reading it.
    if (maxX < 0) return std::nullopt;
    const double height = image.height();
    // The far edges lie one past the last inked pixel. In a picture 310 high, ink in columns 5 to
    // 20 and rows 287 to 302 gives left 5, right 21, bottom 310 - 303 = 7 and top 310 - 287 = 23.
    return Ink{double(minX), double(maxX + 1), height - (maxRow + 1), height - minRow};
}

class DrawingTest : public ToolkitTest {
  protected:
    // The main window's content as its screenshot gives it.
    QImage Shot() {
        const std::optional<std::vector<std::uint8_t>> png = main->Screenshot();
        // Expected rather than asserted, because a gtest ASSERT cannot stand in a function that
        // returns a value; the caller then gets a null image.
        EXPECT_TRUE(png.has_value());
        if (!png) return {};
        return QImage::fromData(png->data(), int(png->size()), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }
    // Paints the whole content white, which InkOf reads as blank. Loops that draw several cases in
    // one window call it first, or the ink of earlier cases would widen the box.
    void Clear() {
        Drawing drawing(*main);
        drawing->SetFillColor(kWhite);
        drawing->FillRect({0, 0, 780, 310});
    }

    QTemporaryDir folder;
    // Made anew for each test, so neither zoom nor ink carries over from one to the next.
    std::shared_ptr<Window> main = Make("MainWindow");
};

TEST_F(DrawingTest, ARectangleAtTheOriginFillsTheBottomLeftPixels) {
    {
        Drawing drawing(*main);
        drawing->SetFillColor(kRed);
        drawing->FillRect({0, 0, 10, 10});
    }
    const QImage shot = Shot();
    ASSERT_EQ(shot.size(), QSize(780, 310));
    // The row for height y is 309 - y: the square's points 0 to 9 are rows 309 down to 300, and
    // row 299 and column 10 are the first outside it.
    EXPECT_EQ(shot.pixelColor(0, 309), Qt::red);
    EXPECT_EQ(shot.pixelColor(9, 300), Qt::red);
    EXPECT_EQ(shot.pixelColor(10, 309), Qt::white);
    EXPECT_EQ(shot.pixelColor(0, 299), Qt::white);
    EXPECT_EQ(shot.pixelColor(0, 0), Qt::white);
}

TEST_F(DrawingTest, TheBackingImageHasTheScreensPixelDensity) {
    auto* canvas = WidgetOf(*main)->findChild<CanvasWidget*>();
    const qreal ratio = canvas->devicePixelRatioF();
    const QImage& image = canvas->Image();
    EXPECT_EQ(image.devicePixelRatio(), ratio);
    // Rounded up so that a fractional density still covers the last point: at 1.25 the height 310
    // needs 387.5 pixels, so 388.
    EXPECT_EQ(image.size(), QSize(int(std::ceil(780 * ratio)), int(std::ceil(310 * ratio))));
}

// The score grows with its window and with the zoom, drawn again as vectors at the new scale:
// edges stay hard, and the screenshot at actual size is the same as before.
TEST_F(DrawingTest, AZoomedScoreIsDrawnAgainAtItsScale) {
    {
        Drawing drawing(*main);
        drawing->SetShouldAntialias(false);
        drawing->SetFillColor(kBlack);
        drawing->FillRect({10, 10, 20, 20});
        drawing->SetFillColor(kWhite);
        drawing->FillRect({0, 0, 5, 5});  // covers nothing: both stay
        drawing->SelectFont("Times-Roman", 18);
        drawing->SetFillColor(kBlack);
        drawing->ShowText({100, 100}, "Modal");
    }
    const QImage before = Shot();
    main->SetZoom(2);
    EXPECT_EQ(main->Zoom(), 2);
    auto* canvas = WidgetOf(*main)->findChild<CanvasWidget*>();
    EXPECT_EQ(canvas->minimumSize(), QSize(1560, 620));
    // The canvas gets its zoomed size here, before the backing image is read, as the sizes and
    // samples below count on 1560 by 620.
    canvas->resize(1560, 620);
    const QImage& image = canvas->Image();
    const qreal ratio = image.devicePixelRatio();
    EXPECT_EQ(image.size(), QSize(int(1560 * ratio), int(620 * ratio)));
    // The square from (10, 10) to (30, 30) points now covers 20..60 pixels per density unit.
    const auto at = [&](double x, double yUp) {
        return image.pixelColor(int(x * ratio), int((620 - yUp) * ratio));
    };
    EXPECT_EQ(at(20.5, 20.5), Qt::black);
    EXPECT_EQ(at(59.5, 59.5), Qt::black);
    EXPECT_EQ(at(19.5, 40), Qt::white);
    EXPECT_EQ(at(60.5, 40), Qt::white);
    EXPECT_EQ(Shot(), before) << "actual size is unchanged";
    // Zooming back must lose nothing either, text included.
    main->SetZoom(1);
    canvas->resize(780, 310);
    EXPECT_EQ(Shot(), before);
}

TEST_F(DrawingTest, AntialiasingOffGivesHardEdges) {
    // The antialiased pass proves that this shape does give blended pixels; without it the
    // hard-edged pass could succeed for want of anything to blend.
    for (const bool antialias : {false, true}) {
        Clear();
        {
            Drawing drawing(*main);
            drawing->SetShouldAntialias(antialias);
            drawing->SetFillColor(kBlack);
            drawing->FillRect({10.25, 10.25, 3, 3});  // fractional at density 1 and 2
        }
        // In the backing image: a screenshot at a higher density blends as it scales down.
        const QImage& image = WidgetOf(*main)->findChild<CanvasWidget*>()->Image();
        const qreal ratio = image.devicePixelRatio();
        bool partial = false;
        // Scans points 8 to 16 both ways, a margin around the square's 10.25 to 13.25, with rows
        // flipped on the height of 310.
        for (int x = int(8 * ratio); x < int(16 * ratio); ++x) {
            for (int row = int((310 - 16) * ratio); row < int((310 - 8) * ratio); ++row) {
                const QColor c = image.pixelColor(x, row);
                partial = partial || (c != Qt::white && c != Qt::black);
            }
        }
        EXPECT_EQ(partial, antialias);
    }
}

TEST_F(DrawingTest, TextStandsOnItsBaseline) {
    {
        Drawing drawing(*main);
        drawing->SetFillColor(kBlack);
        drawing->SelectFont("Times-Roman", 12);
        // A capital D has a flat foot and no descender, so its lowest ink marks the baseline.
        drawing->ShowText({20, 100}, "D");
    }
    const std::optional<Ink> ink = InkOf(Shot());
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->bottom, 100, 1);
    EXPECT_NEAR(ink->top, 108, 1.5);  // cap height 8
    EXPECT_NEAR(ink->left, 20, 1);
}

TEST_F(DrawingTest, MusicGlyphsSitWhereTheOldFontHadThem) {
    struct Case {
        const char* glyph;
        Point at;
        // In the order left, right, bottom, top, in points: the first case spans 20 to 45.6 across
        // and 163.9 to 235 up.
        Ink expected;  // docs/fonts.md
    };
    const Case cases[] = {
        {"&", {20, 190}, {20, 45.6, 163.9, 235}},     {"?", {20, 150}, {20, 46.5, 125.8, 160.5}},
        {"w", {80, 170}, {80.5, 95.4, 165.1, 175.9}}, {"#", {70, 170}, {68, 77.8, 157.2, 183.8}},
        {"b", {70, 170}, {69, 77.1, 163.5, 188.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glyph);
        Clear();
        {
            Drawing drawing(*main);
            drawing->SetFillColor(kBlack);
            drawing->SelectFont("Maestro", 36);
            drawing->ShowText(c.at, c.glyph);
        }
        const std::optional<Ink> ink = InkOf(Shot());
        ASSERT_TRUE(ink);
        // Whole pixels around fractional outlines: up to one point more on each side.
        EXPECT_NEAR(ink->left, std::floor(c.expected.left), 1);
        // For the first case 45.6 rounds up to 46, so a right edge from 45 to 47 passes.
        EXPECT_NEAR(ink->right, std::ceil(c.expected.right), 1);
        EXPECT_NEAR(ink->bottom, std::floor(c.expected.bottom), 1);
        EXPECT_NEAR(ink->top, std::ceil(c.expected.top), 1);
    }
}

TEST(ScoreFonts, NamesMapToInstalledFontsWithTheFiveMusicGlyphs) {
    const ScoreFont music = ResolveScoreFont("Maestro", 36, true, true);
    EXPECT_TRUE(music.music);
    EXPECT_EQ(music.font.pixelSize(), 40);
    // QFontInfo tells which font the system really matched, where QFont would only repeat the
    // family asked for, so a missing font fails here.
    EXPECT_EQ(QFontInfo(music.font).family(), "Leland");
    const QFontMetricsF metrics(music.font);
    for (const char character : {'&', '?', 'w', '#', 'b'}) {
        // The size given is the resolved 40 pixels, not the 36 asked for.
        const std::optional<MusicGlyph> glyph = MusicGlyphFor(QLatin1Char(character), 40);
        ASSERT_TRUE(glyph) << character;
        EXPECT_TRUE(metrics.inFontUcs4(glyph->codePoint)) << character;
    }
    EXPECT_FALSE(MusicGlyphFor(QLatin1Char('x'), 40));

    const ScoreFont text = ResolveScoreFont("Times-Roman", 16, true, true);
    EXPECT_FALSE(text.music);
    EXPECT_EQ(text.font.pixelSize(), 16);
    // Only the start of the family name is compared, so a longer name from the installed font
    // still passes.
    EXPECT_TRUE(QFontInfo(text.font).family().startsWith("Nimbus Roman"))
        << QFontInfo(text.font).family().toStdString();
}

TEST_F(DrawingTest, ImageFilesAreDrawnOnePixelPerPointFromTheirBottomLeft) {
    QImage blue(16, 16, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    for (const char* format : {"png", "jpg", "icns"}) {
        SCOPED_TRACE(format);
        Clear();
        const QString path = folder.filePath(QStringLiteral("picture.") + format);
        // Fails when Qt has no writer for the format, which stops the test before it blames the
        // drawing.
        ASSERT_TRUE(QImageWriter(path, format).write(blue));
        {
            Drawing drawing(*main);
            EXPECT_TRUE(drawing->DrawImageFile(path.toStdString(), {5, 7}));
        }
        const std::optional<Ink> ink = InkOf(Shot());
        ASSERT_TRUE(ink);
        // Exact, as the picture lies on whole points: 5 + 16 = 21 and 7 + 16 = 23. JPEG may shift
        // the blue a little, but InkOf only asks whether a pixel is white.
        EXPECT_EQ(ink->left, 5);
        EXPECT_EQ(ink->bottom, 7);
        EXPECT_EQ(ink->right, 21);
        EXPECT_EQ(ink->top, 23);
    }
    Drawing drawing(*main);
    EXPECT_FALSE(drawing->DrawImageFile(folder.filePath("none.jpg").toStdString(), {0, 0}));
}

}  // namespace
}  // namespace discant::qt_testing
