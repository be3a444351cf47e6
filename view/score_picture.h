#pragma once

// The score as a picture to keep: drawn by the same routines as the main window, from the piece
// alone, without the entry marker or a message.

#include <optional>
#include <string_view>

#include "model/piece.h"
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
};

// Draws on `window` what the main window shows of the piece: the staves and clefs, the key once
// the piece has a length, the cantus, the soprano when it is shown and the interval rows asked
// for.
void DrawScorePicture(Toolkit& toolkit, Window& window, const Piece& piece,
                      const ScorePictureContent& content);

// "pdf", "svg" or "png", in any case.
std::optional<PictureFormat> PictureFormatNamed(std::string_view name);
std::string_view PictureFormatName(PictureFormat format);
// The format of a file name's extension.
std::optional<PictureFormat> PictureFormatOfPath(std::string_view path);

}  // namespace discant
