#pragma once

// Export and import: a piece to MusicXML, its archive or MIDI, and a MusicXML score to a
// composition file.

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/commands.h"

namespace discant::cli {

struct ExportOptions : PieceOptions {
    std::string file;     // a composition or MusicXML file, instead of --sample or --cantus
    std::string soprano;  // a soprano written beside the cantus
    bool solve = false;
    bool partial = false;
    std::optional<unsigned> seed;  // of a solve; the clock when absent
    std::string format;            // empty: the output's extension says
    std::string title;             // empty: one made from the piece's source
    PlaybackSettings settings;     // what the MIDI file sounds with
    std::string output;
};

// Writes the piece as it would stand on the score. 1 when --solve found no soprano (the cantus
// is written all the same), as solve says "No Solution Found".
int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err);

// Reads a MusicXML score (.musicxml, .xml or .mxl) and writes it as a composition file; prints
// the piece as show does.
int RunImport(const std::string& input, const std::string& output, std::ostream& out,
              std::ostream& err);

}  // namespace discant::cli
