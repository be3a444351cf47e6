#include "exchange/mxl_archive.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <unzip.h>
#include <zip.h>
#include <pugixml.hpp>

#include "model/utf8_text.h"

namespace discant {

namespace {

constexpr std::string_view kMimeType = "application/vnd.recordare.musicxml";
constexpr std::string_view kScoreMediaType = "application/vnd.recordare.musicxml+xml";
constexpr const char* kContainerPath = "META-INF/container.xml";
constexpr const char* kScorePath = "score.musicxml";
constexpr std::size_t kLargestContainer = 64 * 1024;

// A file in memory behind minizip's file functions. The writer goes back to patch each entry's
// header once the entry is compressed, so writes may overwrite.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

voidpf ZCALLBACK OpenMemory(voidpf opaque, const char* /*name*/, int /*mode*/) {
    return opaque;
}
uLong ZCALLBACK ReadMemory(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
    auto& file = *static_cast<MemoryFile*>(stream);
    const std::size_t count =
        std::min<std::size_t>(size, file.bytes.size() - std::min(file.position, file.bytes.size()));
    if (count > 0) std::memcpy(buffer, file.bytes.data() + file.position, count);
    file.position += count;
    return static_cast<uLong>(count);
}
uLong ZCALLBACK WriteMemory(voidpf /*opaque*/, voidpf stream, const void* buffer, uLong size) {
    auto& file = *static_cast<MemoryFile*>(stream);
    if (file.position + size > file.bytes.size()) file.bytes.resize(file.position + size);
    std::memcpy(file.bytes.data() + file.position, buffer, size);
    file.position += size;
    return size;
}
long ZCALLBACK TellMemory(voidpf /*opaque*/, voidpf stream) {
    return static_cast<long>(static_cast<MemoryFile*>(stream)->position);
}
long ZCALLBACK SeekMemory(voidpf /*opaque*/, voidpf stream, uLong offset, int origin) {
    auto& file = *static_cast<MemoryFile*>(stream);
    std::size_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = file.position;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = file.bytes.size();
    if (base + offset > file.bytes.size()) return -1;
    file.position = base + offset;
    return 0;
}
int ZCALLBACK CloseMemory(voidpf /*opaque*/, voidpf /*stream*/) {
    return 0;
}
int ZCALLBACK MemoryError(voidpf /*opaque*/, voidpf /*stream*/) {
    return 0;
}

zlib_filefunc_def MemoryFunctions(MemoryFile& file) {
    zlib_filefunc_def functions{};
    functions.zopen_file = OpenMemory;
    functions.zread_file = ReadMemory;
    functions.zwrite_file = WriteMemory;
    functions.ztell_file = TellMemory;
    functions.zseek_file = SeekMemory;
    functions.zclose_file = CloseMemory;
    functions.zerror_file = MemoryError;
    functions.opaque = &file;
    return functions;
}

// minizip wants a name to open; the memory file ignores it.
constexpr const char* kInMemory = "memory";

bool AddEntry(zipFile zip, const char* name, std::string_view text, bool compressed) {
    zip_fileinfo info{};
    // A fixed date keeps the archive the same from one export of a piece to the next.
    info.tmz_date.tm_year = 2000;
    info.tmz_date.tm_mday = 1;
    if (zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr,
                            compressed ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION) != ZIP_OK)
        return false;
    const bool written =
        zipWriteInFileInZip(zip, text.data(), static_cast<unsigned>(text.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

std::string ContainerText() {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<container>
  <rootfiles>
    <rootfile full-path=")") +
           kScorePath + R"(" media-type=")" + std::string(kScoreMediaType) + R"("/>
  </rootfiles>
</container>
)";
}

struct UnzipCloser {
    void operator()(unzFile file) const { unzClose(file); }
};
using Unzip = std::unique_ptr<std::remove_pointer_t<unzFile>, UnzipCloser>;

ExchangeRefusal Damaged(const std::string& why) {
    return {"The archive is damaged or not a MusicXML archive: " + why + "."};
}

// The whole entry at `path`, refused when it is missing, unreadable or larger than `largest`;
// `tooLarge` says what was too large.
std::variant<std::string, ExchangeRefusal> ReadEntry(unzFile zip, const std::string& path,
                                                     std::size_t largest,
                                                     const std::string& tooLarge) {
    // The archive names its entries in any bytes; a message is UTF-8.
    const std::string name = ShownAsUtf8(path);
    if (unzLocateFile(zip, path.c_str(), 1) != UNZ_OK) return Damaged("it has no " + name);
    unz_file_info info{};
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return Damaged("the entry of " + name + " cannot be read");
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return Damaged(name + " is packed in a way Discant does not read");
    if (unzOpenCurrentFile(zip) != UNZ_OK) return Damaged(name + " cannot be opened");
    std::string text;
    char buffer[16384];
    int got = 0;
    while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > largest) {
            unzCloseCurrentFile(zip);
            return ExchangeRefusal{tooLarge};
        }
    }
    // Closing an entry read to its end checks its CRC; damaged data can also end the entry
    // early, before the CRC is reached.
    const int closed = unzCloseCurrentFile(zip);
    if (got < 0 || closed != UNZ_OK || text.size() != info.uncompressed_size)
        return Damaged(name + " is corrupt");
    return text;
}

}  // namespace

std::vector<std::uint8_t> MxlArchiveOf(std::string_view scoreText) {
    MemoryFile file;
    zlib_filefunc_def functions = MemoryFunctions(file);
    zipFile zip = zipOpen2(kInMemory, APPEND_STATUS_CREATE, nullptr, &functions);
    if (zip == nullptr) return {};
    // The mime type comes first and stored, so that it can be recognised at a fixed offset.
    const bool added = AddEntry(zip, "mimetype", kMimeType, false) &&
                       AddEntry(zip, kContainerPath, ContainerText(), true) &&
                       AddEntry(zip, kScorePath, scoreText, true);
    if (zipClose(zip, nullptr) != ZIP_OK || !added) return {};
    return file.bytes;
}

bool LooksLikeZip(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 &&
           bytes[3] == 4;
}

std::variant<std::string, ExchangeRefusal> ScoreTextOfMxl(std::span<const std::uint8_t> archive,
                                                          std::size_t largestText) {
    MemoryFile file{{archive.begin(), archive.end()}, 0};
    zlib_filefunc_def functions = MemoryFunctions(file);
    const Unzip zip(unzOpen2(kInMemory, &functions));
    if (!zip) return Damaged("its table of contents cannot be read");

    auto container = ReadEntry(
        zip.get(), kContainerPath, kLargestContainer,
        Damaged(std::string(kContainerPath) + " is far too large for a list of files").message);
    if (auto* refused = std::get_if<ExchangeRefusal>(&container)) return std::move(*refused);
    pugi::xml_document document;
    const std::string& containerText = std::get<std::string>(container);
    if (!document.load_buffer(containerText.data(), containerText.size()))
        return Damaged(std::string(kContainerPath) + " is not readable XML");
    // The first score the container lists; other root files may be PDFs or pictures.
    for (pugi::xml_node root :
         document.child("container").child("rootfiles").children("rootfile")) {
        const std::string_view type = root.attribute("media-type").as_string();
        const std::string path = root.attribute("full-path").as_string();
        if (path.empty() || (!type.empty() && type != kScoreMediaType)) continue;
        return ReadEntry(zip.get(), path, largestText,
                         "The score in the archive is far too large for a piece of at most 15 "
                         "notes.");
    }
    return Damaged(std::string(kContainerPath) + " names no score");
}

}  // namespace discant
