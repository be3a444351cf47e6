#pragma once

// The "impo" command, File > Import MusicXML…: a teacher's cantus, or a whole exercise, from a
// notation program's MusicXML file (.musicxml, .xml, or the compressed .mxl) in place of the
// piece on the score.

#include <string>

#include "view/toolkit.h"

namespace discant {

class Application;

// Asks for a MusicXML file and imports it; a cancelled dialog changes nothing.
OSStatus ImportMusicXmlScore(Application& app);

// Imports the MusicXML file at `path` and draws it as an opened composition is drawn, with the
// mode pop-up showing the score's mode. A file that cannot be read or taken is refused with the
// beep and the reason on the message line, and the piece stays exactly as it was. True when it
// was imported.
bool ImportMusicXmlFile(Application& app, const std::string& path);

}  // namespace discant
