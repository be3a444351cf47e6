/*
 * Draws a piece into a picture file. RunPictureExport settles the options first, then fills one
 * Composition from a sample or typed cantus or from a file, may add a given soprano or search for
 * one, and hands the result to WriteScorePicture. The steps before the drawing change that
 * Composition in place, so their order matters. The local helpers return an error text, empty on
 * success, which Refuse prints and turns into the exit status.
 */
#include "cli/picture_export.h"

#include <ctime>
#include <fstream>
#include <ostream>
#include <vector>

#include "cli/notation.h"
#include "cli/score_picture.h"
#include "engine/solve.h"
#include "model/spelling.h"
#include "storage/composition_file.h"
#include "view/score_picture.h"

namespace discant::cli {

namespace {

int Refuse(std::ostream& err, const std::string& message) {
    err << "discant-cli: " << message << '\n';
    return kExitBadInput;
}

// Opens the file as File > Open does; the reason when it cannot.
std::string OpenComposition(Composition& c, const std::string& path) {
    // Reads at most kCompositionFileSize bytes. A shorter file sets both the fail and the
    // end-of-file bits, so a failure without end-of-file is what counts as unreadable, a file that
    // did not open included. The buffer is then cut to the bytes really read, so that
    // ReadCompositionFile sees the true length.
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(kCompositionFileSize);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file && !file.eof()) return "cannot read '" + path + "'";
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (const auto refused = ReadCompositionFile(c, bytes))
        return "'" + path + "' is not a composition: " + refused->reason;
    return {};
}

// The soprano written note against note above the cantus, as a solve would leave it.
std::string WriteSoprano(Composition& c, const std::string& notes) {
    const PitchList soprano = ParsePitchList(notes);
    if (!soprano.error.empty()) return soprano.error;
    // playHead is one past the last cantus note: a playHead of 9 asks for 8 soprano notes.
    const int length = c.playHead - 1;
    if (static_cast<int>(soprano.pitches.size()) != length) {
        return "the soprano has " + std::to_string(soprano.pitches.size()) +
               " notes and the cantus " + std::to_string(length);
    }
    for (int p = 1; p <= length; ++p) {
        const int pitch = soprano.pitches[static_cast<std::size_t>(p - 1)];
        // ParsePitchList lets pitch 0 through as a MIDI number, so it is refused here. Notes
        // written before it stay in `c`; the caller gives up on the piece then.
        if (pitch < 1) return "a soprano note has a pitch of 1 to 127";
        FillNote(c, pitch, p, kSoprano);
    }
    // FillNote is followed by the length, the key taken from the first cantus note and the solved
    // mark, so the piece counts as having a counterpoint.
    c.lengthOfPiece = static_cast<std::int16_t>(length);
    c.keyNumber = static_cast<std::int16_t>(PitchClass(c.note[1][kCantus].pitch));
    c.solutionFound = 1;
    return {};
}

}  // namespace

int RunPictureExport(const PictureExportOptions& options, std::ostream& out, std::ostream& err) {
    PieceInput piece = ReadPieceOptions(options, !options.file.empty());
    if (!piece.error.empty()) return Refuse(err, piece.error);
    if (options.output.empty()) return Refuse(err, "give -o OUT");
    // A --format given by name wins over the extension of the output path.
    const std::optional<PictureFormat> format = options.format.empty()
                                                    ? PictureFormatOfPath(options.output)
                                                    : PictureFormatNamed(options.format);
    if (!format) {
        return Refuse(err, options.format.empty()
                               ? "say --format pdf, svg or png: '" + options.output +
                                     "' has no extension that names one"
                               : "no picture format '" + options.format + "' (pdf, svg or png)");
    }
    if (!options.soprano.empty() && (options.solve || !options.file.empty()))
        return Refuse(err, "--soprano goes with --sample or --cantus, without --solve");

    Composition& c = piece.composition;
    if (!options.file.empty()) {
        // Saved because opening the file fills the same Composition that the options have already
        // set up.
        const std::int16_t keyMode = c.keyModeNumber;
        if (const std::string error = OpenComposition(c, options.file); !error.empty())
            return Refuse(err, error);
        // A composition file holds no key mode; the options give it, as the pop-up does.
        c.keyModeNumber = keyMode;
    }
    if (!options.soprano.empty()) {
        if (const std::string error = WriteSoprano(c, options.soprano); !error.empty())
            return Refuse(err, error);
    }
    bool shown = c.solutionFound != 0;
    if (options.solve) {
        // The same seed gives the search the same random generator; without one the clock's
        // seconds are used, so runs differ.
        RandomSource random(options.seed ? *options.seed
                                         : static_cast<unsigned>(std::time(nullptr)));
        shown = SolveCantus(c, piece.rules, false, random);
    }

    const int status =
        WriteScorePicture(c, options.intervals, PictureFormatName(*format), options.output, err);
    if (status != kExitOk) return status;
    // Tested after the drawing, so the picture exists even when the status is kExitNo; a failed
    // write was returned before this.
    if (options.solve && !shown) {
        out << "No Solution Found\n";
        return kExitNo;
    }
    return kExitOk;
}

}  // namespace discant::cli
