// Text from outside is bytes: shown as UTF-8, cut between characters, and so never the cause of a
// crash where a message goes into JSON.

#include "model/utf8_text.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "exchange/musicxml_reader.h"

namespace discant {
namespace {

// Each character stands in its own constant because a hex escape takes in every hex digit that
// follows it: written straight after \xA9, a letter such as "a" would become part of the escape.
const std::string kAcute = "\xC3\xA9";            // é, two bytes
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD
const std::string kTreble = "\xF0\x9D\x84\x9E";   // U+1D11E, four bytes

// Each row gives a text, whether it is UTF-8 and how it is shown. Valid text comes back unchanged;
// in the malformed rows each bad byte becomes one U+FFFD, so the two bytes of the overlong '/'
// give two, and the good bytes around a bad one stay.
TEST(Utf8Text, TellsShowsAndCutsText) {
    const struct {
        std::string text;
        bool utf8;
        std::string shown;
    } cases[] = {
        {"plain", true, "plain"},
        {"caf" + kAcute, true, "caf" + kAcute},
        {kTreble, true, kTreble},
        {"x\xFF.discant", false, "x" + kReplacement + ".discant"},
        {"\xC3", false, kReplacement},                     // a character cut short
        {"\xC0\xAF", false, kReplacement + kReplacement},  // an overlong '/'
        {"\xED\xA0\x80", false, kReplacement + kReplacement + kReplacement},  // a surrogate
        {"\xF4\x90\x80\x80", false, kReplacement + kReplacement + kReplacement + kReplacement},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(IsUtf8(row.text), row.utf8);
        EXPECT_EQ(ShownAsUtf8(row.text), row.shown);
        // The shown text must be UTF-8 even where the input was not, or a message built from it
        // could still fail on its way into JSON.
        EXPECT_TRUE(IsUtf8(ShownAsUtf8(row.text)));
    }

    // The characters end at bytes 1, 3, 5 and 9. A limit of 4 falls inside the second accent and
    // goes back to 3, one of 8 falls inside the last character and goes back to 5, and one of 50
    // lies past the end and keeps the whole name.
    const std::string name = "a" + kAcute + kAcute + kTreble;  // 1 + 2 + 2 + 4 bytes
    const std::pair<std::size_t, std::string> cuts[] = {
        {0, ""},           {1, "a"},          {2, "a"},
        {3, "a" + kAcute}, {4, "a" + kAcute}, {8, "a" + kAcute + kAcute},
        {9, name},         {50, name},
    };
    for (const auto& [most, cut] : cuts) EXPECT_EQ(CutBetweenCharacters(name, most), cut) << most;
}

// The span only views the bytes, without copying them, so `bytes` has to live until the decoder
// returns.
std::variant<Piece, ExchangeRefusal> Decode(const std::string& bytes) {
    return DecodeMusicXml(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The refusal's words, which must go into JSON (the window's state dump) whole.
std::string Refusal(const std::variant<Piece, ExchangeRefusal>& decoded) {
    const auto* refused = std::get_if<ExchangeRefusal>(&decoded);
    // A decoded Piece means the bad score was accepted. That is recorded as a failure, and an
    // empty text is returned so that no null pointer is read below.
    if (refused == nullptr) {
        ADD_FAILURE() << "taken";
        return {};
    }
    EXPECT_TRUE(IsUtf8(refused->message)) << refused->message;
    // In its default mode dump() throws on a string that is not UTF-8, so this fails if a raw byte
    // reaches the message.
    EXPECT_NO_THROW(nlohmann::json(refused->message).dump());
    return refused->message;
}

// An archive of the named entries, packed as a MusicXML archive is.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The process id keeps test processes that run at the same time from writing to one another's
    // archive.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("discant-utf8-" + std::to_string(::getpid()));
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the archive's central directory, so the file can be read back only after
    // this.
    zipClose(zip, nullptr);
    std::ifstream file(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

// The path goes into the XML as it is, neither escaped nor checked, which lets a test put a raw
// byte there.
std::string Container(const std::string& scorePath) {
    return "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"" + scorePath +
           "\" media-type=\"application/vnd.recordare.musicxml+xml\"/></rootfiles></container>";
}

// A score's names and an archive's entries may be any bytes; what the reader says of them is
// UTF-8, cut between characters, and names what it refuses.
TEST(Utf8Text, ARefusalOfAHostileScoreIsUtf8) {
    // After the one-byte "a" the characters end at odd byte counts (1, 3, 5 up to 61), so a cut
    // made at an even count in between would split an accent.
    std::string accents;
    for (int i = 0; i < 30; ++i) accents += kAcute;
    const std::string score =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>"
        "<score-part id=\"P1\"><part-name>a" +
        accents +
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
        "<note><pitch><step>C</step><octave>9</octave></pitch><duration>4</duration></note>"
        "</measure></part></score-partwise>";
    const std::string cutName = Refusal(Decode(score));
    EXPECT_NE(cutName.find("lies outside the range Discant holds"), std::string::npos) << cutName;

    // The container points to a name with the byte FF, which no entry has, although a score lies
    // beside it. The refusal must name the missing entry with the bad byte replaced.
    const std::string noScore =
        Refusal(Decode(Archive({{"mimetype", "application/vnd.recordare.musicxml"},
                                {"META-INF/container.xml", Container("sc\xFF.musicxml")},
                                {"score.musicxml", score}})));
    EXPECT_NE(noScore.find("it has no sc" + kReplacement + ".musicxml"), std::string::npos)
        << noScore;

    // The padding of 100,000 spaces makes the container the oversized entry, while the score keeps
    // its usual size; the last check makes sure the refusal does not blame the score.
    const std::string longList = Refusal(Decode(Archive(
        {{"mimetype", "application/vnd.recordare.musicxml"},
         {"META-INF/container.xml", Container("score.musicxml") + std::string(100'000, ' ')},
         {"score.musicxml", score}})));
    EXPECT_NE(longList.find("META-INF/container.xml is far too large"), std::string::npos)
        << longList;
    EXPECT_EQ(longList.find("The score in the archive"), std::string::npos) << longList;
}

}  // namespace
}  // namespace discant
