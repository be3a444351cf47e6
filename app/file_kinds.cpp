/*
 * Opens a file with the function its extension selects from a small table, falling back to the
 * composition reader for unknown or absent extensions.
 */
#include "app/file_kinds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "app/composition_files.h"
#include "app/musicxml_import.h"

namespace discant {

namespace {

using FileOpener = bool (*)(Application&, const std::string&);

struct FileKind {
    std::string_view extension;  // lower case, with its dot
    FileOpener open;
};

// Any other file opens as a composition, whose reader refuses what is not one.
constexpr std::array<FileKind, 4> kFileKinds{{
    {".discant", OpenCompositionFile},
    {".musicxml", ImportMusicXmlFile},
    {".xml", ImportMusicXmlFile},
    {".mxl", ImportMusicXmlFile},
}};

std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // Table entries are lower case and compared exactly, so "Song.XML" must become ".xml" to
    // match. The unsigned char parameter matters: std::tolower is undefined for negative values
    // other than EOF, which bytes beyond ASCII can be where char is signed.
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

bool OpenFileByKind(Application& app, const std::string& path) {
    const std::string extension = LowerExtension(path);
    const auto kind = std::ranges::find(kFileKinds, extension, &FileKind::extension);
    return (kind == kFileKinds.end() ? OpenCompositionFile : kind->open)(app, path);
}

}  // namespace discant
