#pragma once

// The open and save dialogs for composition files. Compositions are offered under a filter of
// their own (*.discant) beside "All files"; a name saved without an extension gets ".discant".

#include <optional>
#include <string>
#include <string_view>

#include "view/toolkit.h"

class QWidget;

namespace discant {

// The file the user chose, or nothing when the dialog was cancelled.
std::optional<std::string> AskCompositionToOpen(QWidget* parent);
// The path to save under (an existing file's replacement already confirmed), or nothing.
std::optional<std::string> AskCompositionToSave(QWidget* parent);
// The path to export the score to, with the extension of the format filter chosen (PDF, SVG, PNG,
// MusicXML, compressed MusicXML or MIDI) added to a name that names none of them; or nothing.
std::optional<std::string> AskScoreToExport(QWidget* parent);
// The MusicXML score the user chose to import (.musicxml, .xml or .mxl), or nothing.
std::optional<std::string> AskMusicXmlToImport(QWidget* parent);
// Save, Don't Save or Cancel; Escape and the close box are Cancel.
SaveAnswer AskToSaveChanges(QWidget* parent, std::string_view question);

}  // namespace discant
