// The score written as PDF, SVG and PNG files: each shows the notes where the window shows them,
// the interval rows when they are asked for, at the size each format promises.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "model/piece_edit.h"
#include "qt/picture_file.h"
#include "qt/tests/toolkit_fixture.h"
#include "tests/support/scratch_nodes.h"
#include "view/score_layout.h"
#include "view/score_picture.h"

namespace discant::qt_testing {
namespace {

constexpr int kNotes = 4;
constexpr int kEmptyPosition = 10;

// Four positions of two voices, solved; the rest of the staff empty.
Piece FourNotes() {
    Piece c;
    const int cantus[kNotes] = {50, 53, 52, 50};
    const int soprano[kNotes] = {57, 57, 60, 62};
    for (int p = 1; p <= kNotes; ++p) {
        PutWholeNote(c, kCantusVoice, p, cantus[p - 1]);
        PutWholeNote(c, kCounterpointVoice, p, soprano[p - 1]);
    }
    c.playHead = kNotes + 1;
    c.lengthOfPiece = kNotes;
    c.counterpointShown = true;
    return c;
}

// Pixels darker than middle grey inside a box given in points, y up.
int DarkPixels(const QImage& image, Rect box) {
    const double scale = image.width() / kScorePictureWidth;
    const int left = int(box.x * scale), right = int((box.x + box.width) * scale);
    const int top = int((kScorePictureHeight - box.y - box.height) * scale);
    const int bottom = int((kScorePictureHeight - box.y) * scale);
    int dark = 0;
    for (int row = std::max(top, 0); row < std::min(bottom, image.height()); ++row) {
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
            dark += qGray(image.pixel(x, row)) < 128;
    }
    return dark;
}

// The column of a position's notes, staves included.
Rect Column(int position) {
    return {NoteX(position) - 12, 0, 32, analysisAreaM.y};
}

class PictureFileTest : public ToolkitTest {
  protected:
    std::string Write(const std::string& name, const Piece& c, bool rows) {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        const ScorePictureContent content{
            .sopranoShown = c.counterpointShown, .harmonicRow = rows, .melodicRow = rows};
        EXPECT_TRUE(WritePictureFile(
            path, *PictureFormatOfPath(name), kScorePictureWidth, kScorePictureHeight,
            [&](Window& picture) { DrawScorePicture(toolkit, picture, c, content); }));
        return path;
    }

    // Each note's column has a head's worth more ink than the empty staff's; an empty position
    // has none; the rows have ink only when drawn.
    void ExpectTheNotes(const QImage& notes, const QImage& empty, bool rows) {
        ASSERT_FALSE(notes.isNull());
        ASSERT_EQ(notes.size(), empty.size());
        const double pixelsPerPoint = notes.width() / kScorePictureWidth;
        const int head = int(2 * 60 * pixelsPerPoint * pixelsPerPoint);  // two heads, 60 pt² each
        for (int p = 1; p <= kNotes; ++p) {
            EXPECT_GT(DarkPixels(notes, Column(p)) - DarkPixels(empty, Column(p)), head)
                << "position " << p;
        }
        EXPECT_NEAR(DarkPixels(notes, Column(kEmptyPosition)),
                    DarkPixels(empty, Column(kEmptyPosition)), 4 * pixelsPerPoint);
        EXPECT_EQ(DarkPixels(notes, analysisAreaH) > 0, rows);
        EXPECT_EQ(DarkPixels(notes, analysisAreaM) > 0, rows);
    }

    QTemporaryDir folder;
};

TEST_F(PictureFileTest, ThePdfIsVectorsThatRenderTheNotes) {
    const std::string notes = Write("notes.pdf", FourNotes(), true);
    const std::string empty = Write("empty.pdf", Piece{}, false);
    // Rendered by poppler, as a reader would, at twice 72 dpi.
    for (const std::string& pdf : {notes, empty}) {
        const std::string command = "pdftoppm -r 144 -singlefile -png '" + pdf + "' '" + pdf + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const QImage shown(QString::fromStdString(notes + ".png"));
    EXPECT_EQ(shown.size(), QSize(1560, 620)) << "a page the size of the score";
    ExpectTheNotes(shown, QImage(QString::fromStdString(empty + ".png")), true);

    QFile file(QString::fromStdString(notes));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "vectors and text, no picture of them";
}

TEST_F(PictureFileTest, TheSvgLoadsAndDrawsTheNotes) {
    auto render = [](const std::string& path) {
        QSvgRenderer svg(QString::fromStdString(path));
        EXPECT_TRUE(svg.isValid());
        EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, kScorePictureWidth, kScorePictureHeight));
        QImage image(1560, 620, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        svg.render(&painter);
        return image;
    };
    ExpectTheNotes(render(Write("notes.svg", FourNotes(), false)),
                   render(Write("empty.svg", Piece{}, false)), false);
}

TEST_F(PictureFileTest, ThePngHasTwiceTheScreensPixelsAndShowsWhatTheWindowShows) {
    const QImage png(QString::fromStdString(Write("notes.png", FourNotes(), true)));
    EXPECT_EQ(png.size(), QSize(1560, 620));
    EXPECT_NEAR(png.dotsPerMeterX() * 0.0254, 144, 0.5);
    ExpectTheNotes(png, QImage(QString::fromStdString(Write("empty.png", Piece{}, false))), true);

    // The same calls on the main window, one pixel a point: the same ink in every column.
    std::shared_ptr<Window> main = Make("MainWindow");
    DrawScorePicture(toolkit, *main, FourNotes(), {true, true, true});
    const std::string shot = folder.filePath(QStringLiteral("shot.png")).toStdString();
    ASSERT_TRUE(main->SaveScreenshot(shot));
    const QImage screen =
        QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
    for (int p = 1; p <= kNotes; ++p) {
        const double onScreen = DarkPixels(screen, Column(p));
        EXPECT_NEAR(DarkPixels(png, Column(p)) / 4.0, onScreen, 0.15 * onScreen) << p;
    }
}

TEST_F(PictureFileTest, AFileThatCannotBeMadeFailsWholeAndLeavesNothing) {
    const QString missing = folder.filePath(QStringLiteral("no/such/folder/score.pdf"));
    int drawn = 0;
    EXPECT_FALSE(WritePictureFile(missing.toStdString(), PictureFormat::Pdf, 10, 10,
                                  [&](Window&) { ++drawn; }));
    EXPECT_EQ(drawn, 0);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// As every write of the program: through a link to its file, never over a device or a pipe.
TEST_F(PictureFileTest, APictureGoesThroughALinkButNeverOverADeviceOrAPipe) {
    const std::filesystem::path dir = folder.path().toStdString();
    std::ofstream(dir / "real.svg") << "older";
    std::filesystem::create_symlink(dir / "real.svg", dir / "link.svg");
    EXPECT_TRUE(
        WritePictureFile((dir / "link.svg").string(), PictureFormat::Svg, 10, 10, [](Window&) {}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.svg"));
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString((dir / "real.svg").string())).isValid());

    const testing::ScratchNodes nodes(dir);
    for (const std::filesystem::path& node : nodes.All()) {
        EXPECT_FALSE(WritePictureFile(node.string(), PictureFormat::Png, 10, 10, [](Window&) {}))
            << node;
    }
    EXPECT_TRUE(nodes.Untouched());
}

}  // namespace
}  // namespace discant::qt_testing
