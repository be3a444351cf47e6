#pragma once

// `discant-cli export` for the pictures of the score: PDF, SVG and PNG.

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/commands.h"

namespace discant::cli {

struct PictureExportOptions : PieceOptions {
    std::string file;     // a composition file, instead of --sample or --cantus
    std::string soprano;  // a soprano written above a typed or sample cantus
    bool solve = false;
    std::optional<unsigned> seed;  // of a solve; the clock when absent
    bool intervals = false;        // both interval rows under the score
    std::string format;            // pdf, svg or png; empty: the output's extension says
    std::string output;
};

// Draws the piece as the program shows it into the output file. 1 when --solve found no soprano
// (the cantus is drawn all the same), as solve says "No Solution Found".
int RunPictureExport(const PictureExportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace discant::cli
