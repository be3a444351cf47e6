#pragma once

// The "open" and "save" commands: the platform's file dialogs, then our own reading and writing
// of the chosen file. The automation script and the tests call the reading and writing with a
// path.

#include <string>

#include "view/toolkit.h"

namespace discant {

class Application;

// Asks for a file and opens it; a cancelled dialog changes nothing.
OSStatus OpenComposition(Application& app);
// Saves in place when the piece has a file; else asks where, as Save As does.
OSStatus SaveComposition(Application& app);
// Asks where to save and saves there; a cancelled dialog changes nothing.
OSStatus SaveCompositionAs(Application& app);

// Opens the composition file at `path` and draws it; a score (".musicxml", ".xml", ".mxl") opens
// as the import reads it and stays the piece's file. A file that cannot be read or is not a
// composition is refused with the beep and a short message on the message line, and the
// composition stays exactly as it was. True when it was opened.
bool OpenCompositionFile(Application& app, const std::string& path);
// Writes playHead and the grid as the score shows it to `path`, all or nothing; the composition
// does not change. A soprano that a failed search left unseen is not written. Over a symbolic
// link the file it leads to is written; anything else that is not a regular file is refused. The
// path is bytes, written as given; a name longer than the file system takes is refused, never
// cut. A failure beeps and says why on the message line. True when it was written.
// A piece the composition records cannot hold (the counterpoint below, a church mode, species 2
// to 5) is written as a MusicXML score instead, to `path` when it names a score (".musicxml",
// ".xml", ".mxl") and else under the name with ".musicxml", and the message line says so.
bool SaveCompositionFile(Application& app, const std::string& path);

}  // namespace discant
