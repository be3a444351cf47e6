#pragma once

// The score as a picture to keep: drawn by the same routines as the main window, from the piece
// alone, without the entry marker or a message. A PDF is a page of paper with a title and the
// score laid out in systems; a PNG or an SVG takes the same layout at its own size, but for the
// grand staff, which they show as the window does.

#include <optional>
#include <string>
#include <string_view>

#include "model/piece.h"
#include "view/engraved_score.h"
#include "view/toolkit.h"

namespace discant {

// The main window's drawing surface, which the picture shows whole.
inline constexpr double kScorePictureWidth = 780;
inline constexpr double kScorePictureHeight = 310;

struct ScorePictureContent {
    // The soprano stands on the score: solved, opened, or shown after a failed search.
    bool sopranoShown = false;
    bool harmonicRow = false;
    bool melodicRow = false;
    // The piece on the grand staff, else engraved on a staff a voice.
    bool grandStaff = true;
    std::string title = "Counterpoint";
};

// The sizes of paper a PDF is printed on, in points.
enum class Paper { A4, Letter };
struct PaperSize {
    double width, height;
};
PaperSize SizeOf(Paper paper);
// The paper of a locale's name ("en_US.UTF-8" is Letter, as in the other Americas that use it).
Paper PaperOfLocale(std::string_view name);
// The user's paper: that of LC_ALL, else LC_PAPER, else LANG, as the C library reads them.
Paper PaperFromEnvironment();

// A picture: its size in points and its parts.
struct ScorePictureLayout {
    double width = 0, height = 0;
    std::vector<PicturePart> parts;
    Engraving engraving;  // where an engraved piece stands on it; empty for the grand staff
};
// The picture of the piece in `format`. `counterpointShown` in the piece says whether its
// counterpoint is drawn; the parts keep references to `toolkit` and copies of the rest.
ScorePictureLayout LayOutScorePicture(Toolkit& toolkit, const Piece& piece,
                                      const ScorePictureContent& content, PictureFormat format,
                                      Paper paper);
// The bytes of its file, drawn by the toolkit; nothing when it could not be drawn. The caller
// writes them through the core's one way of writing a file.
std::optional<std::vector<std::uint8_t>> ScorePictureBytes(Toolkit& toolkit, const Piece& piece,
                                                           const ScorePictureContent& content,
                                                           PictureFormat format, Paper paper);

// "Species 2, counterpoint below the cantus, D Dorian".
std::string DescriptionOf(const Piece& piece);

// Draws on `window` what the main window shows of a first-species piece on the grand staff: the
// staves and clefs, the key once the piece has a length, the cantus, the soprano when the content
// says it is shown and the interval rows asked for.
void DrawScorePicture(Toolkit& toolkit, Window& window, const Piece& piece,
                      const ScorePictureContent& content);

// "pdf", "svg" or "png", in any case.
std::optional<PictureFormat> PictureFormatNamed(std::string_view name);
std::string_view PictureFormatName(PictureFormat format);
// The format of a file name's extension.
std::optional<PictureFormat> PictureFormatOfPath(std::string_view path);

}  // namespace discant
