#pragma once

// The "expo" command, File > Export…: the score as the main window shows it, interval rows
// included when they are on, written as a PDF, SVG or PNG file; or its notes, as they stand on
// the score, for a notation program (MusicXML, compressed MusicXML) or as a MIDI file that sounds
// as playback is set.

#include <string>

#include "view/toolkit.h"

namespace discant {

class Application;

// Asks where to export and exports there; a cancelled dialog changes nothing.
OSStatus ExportScore(Application& app);

// Writes the score into `path`, in the format its extension names. A path of another kind, or a
// file that could not be written, is refused with the beep and a short message on the message
// line, as is a piece without a cantus for the note formats. True when the file was written.
bool ExportScoreFile(Application& app, const std::string& path);

}  // namespace discant
