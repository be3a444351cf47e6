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
#include "storage/replacing_file.h"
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
        const auto bytes = PictureFileBytes(
            *PictureFormatOfPath(name), kScorePictureWidth, kScorePictureHeight,
            [&](Window& picture) { DrawScorePicture(toolkit, picture, c, content); });
        EXPECT_TRUE(bytes.has_value());
        EXPECT_FALSE(WriteWholeFile(path, bytes.value_or(std::vector<std::uint8_t>{})));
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
    const std::optional<std::vector<std::uint8_t>> shot = main->Screenshot();
    ASSERT_TRUE(shot.has_value());
    const QImage screen = QImage::fromData(shot->data(), int(shot->size()), "PNG")
                              .convertToFormat(QImage::Format_RGB32);
    for (int p = 1; p <= kNotes; ++p) {
        const double onScreen = DarkPixels(screen, Column(p));
        EXPECT_NEAR(DarkPixels(png, Column(p)) / 4.0, onScreen, 0.15 * onScreen) << p;
    }
}

// Each format is drawn whole in memory before anything is written: the PDF to its end-of-file
// marker, the SVG to its closing tag, the PNG to its last chunk.
TEST_F(PictureFileTest, EachPictureIsWholeBeforeItIsWritten) {
    const struct {
        PictureFormat format;
        std::string_view ending;
    } cases[] = {{PictureFormat::Pdf, "%%EOF"},
                 {PictureFormat::Svg, "</svg>"},
                 {PictureFormat::Png, std::string_view("IEND\xAE\x42\x60\x82", 8)}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(PictureFormatName(row.format)));
        const auto bytes = PictureFileBytes(row.format, 40, 30, [](Window& picture) {
            Drawing drawing(picture);
            drawing->SetFillColor(kBlack);
            drawing->FillRect({5, 5, 10, 10});
        });
        ASSERT_TRUE(bytes.has_value());
        std::string text(bytes->begin(), bytes->end());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        EXPECT_TRUE(text.ends_with(row.ending)) << text.substr(text.size() - 20);
    }
}

}  // namespace
}  // namespace discant::qt_testing
