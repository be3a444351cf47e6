// Engraved pieces drawn by Qt into picture files: every head, stem and rest inked where the
// layout puts it, nothing where it puts nothing, and a PDF that is a page of the user's paper.
// With DISCANT_SHOTS naming a folder, the pictures of Fux's examples are left there to look at.

#include <cstdlib>
#include <filesystem>

#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "model/spelling.h"
#include "qt/canvas_widget.h"
#include "qt/picture_file.h"
#include "qt/tests/toolkit_fixture.h"
#include "storage/replacing_file.h"
#include "tests/support/fux_figures.h"
#include "view/score_layout.h"
#include "view/score_picture.h"
#include "view/score_view.h"

namespace discant::qt_testing {
namespace {

using testing::FuxFigures;
using testing::FuxPiece;

// Leaves `bytes` in the file at `path`; false when there were none or they could not be written.
bool WriteBytes(const std::string& path, const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes && !WriteWholeFile(path, *bytes);
}

// The share of a box (points, y up) whose pixels are darker than middle grey.
double Ink(const QImage& image, double pictureHeight, Rect box) {
    const double scale = image.height() / pictureHeight;
    const int left = int(box.x * scale), right = int((box.x + box.width) * scale);
    const int top = int((pictureHeight - box.y - box.height) * scale);
    const int bottom = int((pictureHeight - box.y) * scale);
    int dark = 0, all = 0;
    for (int row = std::max(top, 0); row < std::min(bottom, image.height()); ++row) {
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
            dark += qGray(image.pixel(x, row)) < 128;
            ++all;
        }
    }
    return all == 0 ? 0 : double(dark) / all;
}

class EngravedPictureTest : public ToolkitTest {
  protected:
    std::string PathOf(const std::string& name) {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    QTemporaryDir folder;
};

TEST_F(EngravedPictureTest, EveryHeadStemAndRestIsInkedWhereTheLayoutPutsIt) {
    const char* shots = std::getenv("DISCANT_SHOTS");
    for (const auto& figure : FuxFigures()) {
        SCOPED_TRACE(figure.figure);
        const Piece piece = FuxPiece(figure);
        ScorePictureContent content;
        content.grandStaff = false;
        content.title = "Fux, figure " + std::to_string(figure.figure);
        const ScorePictureLayout layout =
            LayOutScorePicture(toolkit, piece, content, PictureFormat::Png, Paper::A4);
        const std::string path = PathOf("figure" + std::to_string(figure.figure) + ".png");
        ASSERT_TRUE(WriteBytes(
            path, PictureFileBytes(PictureFormat::Png, layout.width, layout.height, layout.parts)));
        const QImage png =
            QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(png.width(), int(std::ceil(layout.width * kPicturePixelsPerPoint)));
        const Engraving& e = layout.engraving;
        const double sp = e.options.space;
        for (int v = 0; v < kVoiceCount; ++v) {
            for (const EngravedNote& n : e.notes[static_cast<std::size_t>(v)]) {
                // The head's middle third: the ring of an open head or the whole of a black one.
                const Rect head{n.x + 0.1 * sp, n.y + 0.5 - 0.45 * sp, n.headWidth - 0.2 * sp,
                                0.9 * sp};
                EXPECT_GT(Ink(png, layout.height, head), 0.35) << "head at " << n.x << ", " << n.y;
                if (n.stem) {
                    const Rect stem{n.stem->x, n.stem->y + 0.3 * sp, n.stem->width,
                                    n.stem->height - 0.6 * sp};
                    EXPECT_GT(Ink(png, layout.height, stem), 0.4) << "stem at " << n.stem->x;
                }
            }
        }
        for (const EngravedRest& rest : e.rests) {
            const Rect box{rest.glyph.at.x, rest.glyph.at.y + 0.5, 1.3 * sp, 0.45 * sp};
            EXPECT_GT(Ink(png, layout.height, box), 0.6) << "the half rest's block";
        }
        // Nothing between the systems, nor below the last.
        for (std::size_t s = 0; s < e.systems.size(); ++s) {
            const double below = s + 1 < e.systems.size() ? e.systems[s + 1].top : 0;
            const Rect gap{0, below, layout.width, e.systems[s].bottom - below};
            EXPECT_EQ(Ink(png, layout.height, gap), 0) << "under system " << s;
        }
        if (shots != nullptr) {
            std::filesystem::copy_file(
                path,
                std::filesystem::path(shots) / ("species" + std::to_string(figure.species) +
                                                (piece.CounterpointBelow() ? "-below" : "-above") +
                                                "-figure" + std::to_string(figure.figure) + ".png"),
                std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// A piece longer than the window: the drawing grows, the window shows its own width and scrolls
// over the rest, zoom scales both, and a click anywhere still comes in the drawing's points.
TEST_F(EngravedPictureTest, ALongScoreScrollsInTheWindowAndZooms) {
    const std::shared_ptr<Window> main = Make("MainWindow");
    main->Show();
    const Engraving e = DrawEngravedWindow(*main, FuxPiece(testing::FuxFigureNumbered(55)), {});
    auto* canvas = WidgetOf(*main)->findChild<CanvasWidget*>();
    auto* area = WidgetOf(*main)->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const QSize drawing = canvas->PointSize();
    EXPECT_EQ(drawing.width(), int(std::ceil(e.right + 20)));
    EXPECT_GT(drawing.width(), 780);
    EXPECT_EQ(main->ContentBounds().width, drawing.width());
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        main->SetZoom(zoom);
        EXPECT_EQ(canvas->minimumSize(), drawing * zoom);
        EXPECT_EQ(area->minimumWidth(), int(780 * zoom)) << "the window's own width";
        EXPECT_GT(area->horizontalScrollBar()->maximum(), 0) << "and the rest scrolls";
        // A click on the last head, scrolled into view, lands on it.
        const EngravedNote& last = e.notes[kCounterpointVoice].back();
        std::vector<Point> clicks;
        main->InstallSurfaceClickHandler(
            [&clicks](const Window::SurfaceClick& click) { clicks.push_back(click.at); });
        area->ensureVisible(int(last.x * zoom), int((drawing.height() - last.y) * zoom));
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(std::lround((last.x + 5) * zoom)),
                                 int(std::lround((drawing.height() - last.y) * zoom))));
        ASSERT_EQ(clicks.size(), 1u);
        const auto spot = e.SpotAt(clicks[0]);
        ASSERT_TRUE(spot.has_value());
        EXPECT_EQ(spot->onset, 80) << "the final's bar";
    }
    // The screenshot is the whole drawing, every head inked where the layout has it.
    main->SetZoom(1);
    const std::string shot = PathOf("window.png");
    ASSERT_TRUE(WriteBytes(shot, main->Screenshot()));
    const QImage image = QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.size(), drawing);
    for (int v = 0; v < kVoiceCount; ++v) {
        for (const EngravedNote& n : e.notes[static_cast<std::size_t>(v)]) {
            const Rect head{n.x + 1, n.y + 0.5 - 4.5, n.headWidth - 2, 9};
            EXPECT_GT(Ink(image, drawing.height(), head), 0.35) << n.x;
        }
    }
    if (const char* shots = std::getenv("DISCANT_SHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(shots) / "window-species3.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

// On the grand staff, a unison and a second show two heads side by side: ink right of the
// cantus's head where the soprano's stands; a third keeps both in the column.
TEST_F(EngravedPictureTest, AUnisonAndASecondOnTheGrandStaffShowTwoHeads) {
    const std::shared_ptr<Window> main = Make("MainWindow");
    ScoreView score(toolkit, *main);
    score.ClearScore();
    const int sopranos[] = {62, 64, 65};  // against D4: unison, second, third
    for (int p = 1; p <= 3; ++p) {
        NoteRecord cantus;
        SpellRecord(cantus, 62);
        NoteRecord soprano;
        SpellRecord(soprano, sopranos[p - 1]);
        soprano.voice = kSoprano;
        score.PlotNote(static_cast<std::int16_t>(p), cantus, true, kBlack);
        score.PlotNote(static_cast<std::int16_t>(p), soprano, true, kBlack, cantus);
    }
    const std::string shot = PathOf("grand.png");
    ASSERT_TRUE(WriteBytes(shot, main->Screenshot()));
    const QImage image = QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const double x = NoteX(p);
        const Rect beyond{x + 16, 172, 3.5, 8};  // right of the cantus's head, at D4 and E4
        EXPECT_EQ(Ink(image, 310, beyond) > 0.1, p < 3);
    }
    if (const char* shots = std::getenv("DISCANT_SHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(shots) / "grand-staff-unison.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

// The page's size: A4, or Letter where the locale prints on it, named so in the file.
TEST_F(EngravedPictureTest, APdfIsAPageOfTheLocalesPaper) {
    struct Case {
        const char* paper;
        const char* mediaBox;
    };
    const Case cases[] = {{"en_US.UTF-8", "/MediaBox [0 0 612.000000 792.000000]"},
                          {"de_DE.UTF-8", "/MediaBox [0 0 595.000000 842.000000]"},
                          {"C", "/MediaBox [0 0 595.000000 842.000000]"}};
    const Piece piece = FuxPiece(testing::FuxFigureNumbered(82));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        ::unsetenv("LC_ALL");
        ::setenv("LC_PAPER", c.paper, 1);
        ScorePictureContent content;
        content.grandStaff = false;
        const std::string path = PathOf("page.pdf");
        ASSERT_TRUE(WriteBytes(path, ScorePictureBytes(toolkit, piece, content, PictureFormat::Pdf,
                                                       PaperFromEnvironment())));
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains(c.mediaBox))
            << bytes.mid(bytes.indexOf("/MediaBox"), 32).toStdString();
    }
    ::unsetenv("LC_PAPER");
}

}  // namespace
}  // namespace discant::qt_testing
