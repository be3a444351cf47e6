#pragma once

// The score of a piece as a picture file, drawn as the program shows it by the helper
// discant-draw (the only part of discant-cli that loads the toolkit).

#include <iosfwd>
#include <string>
#include <string_view>

#include "model/piece.h"

namespace discant::cli {

// Draws the staves, the cantus, the soprano when it stands on the score and, with `intervalRows`,
// both interval rows into `output` as a "pdf", "svg" or "png" file, under `title` (UTF-8; empty
// for the output file's name). A failure leaves no partial file. The exit status: 0, or 2 with
// the reason on `err`.
int WriteScorePicture(const Piece& c, bool intervalRows, std::string_view format,
                      const std::string& output, const std::string& title, std::ostream& err);

}  // namespace discant::cli
