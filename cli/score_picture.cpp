/*
 * Packs the piece and the drawing choices into one request, hands it to the drawing helper
 * process, and returns that helper's exit status as its own.
 */
#include "cli/score_picture.h"

#include "cli/helper_process.h"

namespace discant::cli {

int WriteScorePicture(const Piece& c, bool intervalRows, std::string_view format,
                      const std::string& output, const std::string& title, std::ostream& err) {
    HelperRequest picture;
    picture.piece = c;
    picture.harmonicRow = intervalRows;
    picture.melodicRow = intervalRows;
    picture.format = format;
    picture.output = output;
    picture.title = title;
    return RunHelper(kDrawHelper, picture, err);
}

}  // namespace discant::cli
