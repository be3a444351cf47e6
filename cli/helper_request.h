#pragma once

// What discant-cli hands to a helper program that does the heavy part of a command (sounding
// into a WAV file, drawing the score into a picture): the piece as it stands and the options of
// that part, as one JSON text on the helper's standard input.

#include <optional>
#include <string>

#include "model/piece.h"
#include "model/playback_settings.h"

namespace discant::cli {

struct HelperRequest {
    // Its notes, entry point, length, key, mode and shown counterpoint. A first-species piece
    // above the cantus travels as composition records, any other as a score of Discant's.
    Piece piece;
    PlaybackSettings settings;
    PlaybackSwitches switches;
    bool harmonicRow = false;  // the interval rows drawn with the score
    bool melodicRow = false;
    std::string format;  // of a picture: pdf, svg or png
    std::string output;  // the file to write
    std::string title;   // a picture's title, UTF-8; empty for the output file's name
};

std::string EncodeHelperRequest(const HelperRequest& request);
// Nothing when the text is not a request discant-cli could have written.
std::optional<HelperRequest> DecodeHelperRequest(const std::string& text);

}  // namespace discant::cli
