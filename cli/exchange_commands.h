#pragma once

// Export, import and show: a piece to MusicXML, its archive or MIDI, a MusicXML score to a
// composition file or a score of Discant's, and any of Discant's files printed.

#include <iosfwd>
#include <optional>
#include <string>
#include <variant>

#include "cli/commands.h"
#include "exchange/piece_file.h"

namespace discant::cli {

struct ExportOptions : PieceOptions {
    std::string file;         // a composition or MusicXML file, instead of --sample or --cantus
    std::string cantusVoice;  // "upper" or "lower": the cantus of a file's two parts of whole notes
    std::string soprano;      // a soprano written beside the cantus
    bool solve = false;
    bool partial = false;
    std::optional<unsigned> seed;  // of a solve; the clock when absent
    std::string format;            // empty: the output's extension says
    std::string title;             // empty: one made from the piece's source
    bool intervals = false;        // pictures: both interval rows under the score
    PlaybackSettings settings;     // what the MIDI file sounds with
    std::string output;
};

// Writes the piece as it would stand on the score. 1 when --solve found no soprano (the cantus
// is written all the same), as solve says "No Solution Found".
int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err);

// Reads a MusicXML score (.musicxml, .xml or .mxl) and writes it as the output's extension says:
// MusicXML (.musicxml, .xml, .mxl), or else a composition file, which is refused for a piece it
// cannot hold. Prints the piece as show does. `cantusVoice` ("upper", "lower" or empty) says
// which of two parts of whole notes is the cantus when neither is named as one.
int RunImport(const std::string& input, const std::string& output, std::ostream& out,
              std::ostream& err, const std::string& cantusVoice = "");

// The place "upper" or "lower" names; none for anything else.
std::optional<CantusPlace> CantusVoiceNamed(const std::string& word);

// The piece of any of Discant's files (a composition, MusicXML, MXL), or the error that names
// the file.
std::variant<PieceFileContents, std::string> ReadPieceFile(const std::string& path,
                                                           const std::string& cantusVoice);
// The same, with the words the program has when it opens a file ("is a folder, not a
// composition file", "is not a regular file").
std::variant<PieceFileContents, std::string> OpenPieceFile(const std::string& path,
                                                           const std::string& cantusVoice);

}  // namespace discant::cli
