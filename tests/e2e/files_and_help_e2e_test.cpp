// Composition files, the help window and the about window in the real program, driven through
// its automation script.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/e2e/script_run.h"

namespace discant::testing {
namespace {

// Reads in binary mode so that the bytes arrive unchanged. A file that can't be opened gives an
// empty string, which PngSize turns into {0, 0}.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& path) {
    const std::string png = ReadAll(path);
    // The signature, the chunk length and the chunk type take 16 bytes, then width and height take
    // 4 each. A shorter file would be read past its end.
    if (png.size() < 24) return {0, 0};
    const auto at = [&](std::size_t i) {
        // PNG numbers are stored high byte first. The casts keep bytes from 128 up from turning
        // negative where char is signed: 418 is stored as 0, 0, 1, 162, and 256 + 162 gives it
        // back.
        return (static_cast<unsigned char>(png[i]) << 24) |
               (static_cast<unsigned char>(png[i + 1]) << 16) |
               (static_cast<unsigned char>(png[i + 2]) << 8) |
               static_cast<unsigned char>(png[i + 3]);
    };
    return {at(16), at(20)};
}

TEST(FilesScript, ASavedPieceOpensAsItWasOverWorkInProgress) {
    // After saving, the piece is reset and a D is typed, so the opened state can match the solved
    // one only if the file brought it back and replaced the D.
    const ScriptRun run = RunScript(R"(
command Ion1
command Conv
state solved.json
save piece.discant
command RSET
text ZELQ 128 D
command Add
open piece.discant
state opened.json
screenshot main opened.png
)");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::filesystem::file_size(run.File("piece.discant")), 770u);
    const auto solved = run.State("solved.json");
    const auto opened = run.State("opened.json");
    ASSERT_EQ(solved["solutionFound"], 1);
    EXPECT_EQ(opened["note"], solved["note"]) << "every field of every record";
    EXPECT_EQ(opened["playHead"], 13);
    EXPECT_EQ(opened["lengthOfPiece"], 12);
    EXPECT_EQ(opened["solutionFound"], 1);
    EXPECT_EQ(opened["beeps"], 0);
    EXPECT_EQ(opened["entryText"], "");
}

TEST(FilesScript, RefusedFilesAndFailedSavesBeepAndKeepThePiece) {
    // A file that is 770 bytes long but counts 20 notes.
    const auto damaged = std::filesystem::temp_directory_path() /
                         ("discant-damaged-" + std::to_string(::getpid()) + ".discant");
    // The length is that of a real composition file, which leaves the count in the first byte as
    // the reason for the refusal.
    std::string bytes(770, '\0');
    bytes[0] = 20;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(damaged, std::ios::binary) << bytes;

    // The raw string is split to insert the path, with quotes around it so that a space would not
    // break it up.
    const ScriptRun run = RunScript(R"(
command Dor1
command Conv
state before.json
open ")" + damaged.string() + R"("
state damaged.json
open missing.discant
save "no such folder/piece.discant"
state after.json
)");
    // Removed before the status check, because a failed ASSERT leaves the test at once and the
    // file would stay behind.
    std::filesystem::remove(damaged);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto before = run.State("before.json");
    const auto afterDamaged = run.State("damaged.json");
    EXPECT_EQ(afterDamaged["message"], "Not a Discant composition: count 20, not 1 to 16");
    // Counted from the state before the first refusal, because the search itself may have beeped.
    EXPECT_EQ(afterDamaged["beeps"], before["beeps"].get<int>() + 1);

    const auto after = run.State("after.json");
    EXPECT_EQ(after["message"],
              "Couldn't save the composition to that file: the folder does not exist");
    // One beep each for the damaged file, the missing file and the failed save. The message is
    // that of the last one.
    EXPECT_EQ(after["beeps"], before["beeps"].get<int>() + 3);
    for (const char* key : {"note", "playHead", "lengthOfPiece", "solutionFound"})
        EXPECT_EQ(after[key], before[key]) << key;
    // A failed save doesn't create the folder it lacked.
    EXPECT_FALSE(std::filesystem::exists(run.File("no such folder")));
}

TEST(HelpScript, TheHelpPictureScrollsWithItsScrollBar) {
    const ScriptRun run = RunScript(R"(
command help
state top.json
arrow help 1 21
state arrow.json
value help 1 300
state thumb.json
screenshot help help.png
command main help
state again.json
command abou
screenshot about about.png
)");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Couldn't create the URL"), std::string::npos)
        << "the build puts both pictures beside the program: " << run.err;

    const auto top = run.State("top.json");
    EXPECT_EQ(top["windows"]["HelpWindow"], true);
    EXPECT_EQ(top["contentHeight"], 400);
    EXPECT_EQ(top["picHeight"], 1152);
    // The offset is the window height minus the picture height, 400 - 1152 = -752, and the scroll
    // range is the same distance, 0 to 752.
    EXPECT_EQ(top["picOffset"], -752);
    EXPECT_EQ(top["helpScrollMin"], 0);
    EXPECT_EQ(top["helpScrollMax"], 752);
    EXPECT_EQ(top["helpScrollValue"], 0);

    const auto arrow = run.State("arrow.json");
    // The offset is the scroll value minus 752: one arrow press moves by 5 and gives -747, and the
    // thumb at 300 gives -452.
    EXPECT_EQ(arrow["picOffset"], -747);
    EXPECT_EQ(arrow["helpScrollValue"], 5);
    const auto thumb = run.State("thumb.json");
    EXPECT_EQ(thumb["picOffset"], -452);
    EXPECT_EQ(thumb["helpScrollValue"], 300);
    const auto again = run.State("again.json");
    EXPECT_EQ(again["picOffset"], -452) << "help on the open window keeps its place";
    EXPECT_EQ(again["helpScrollValue"], 300);

    // A picture of text, not an empty canvas: a white 600 x 400 PNG takes a few hundred bytes.
    EXPECT_EQ(PngSize(run.File("help.png")), std::pair(600, 400));
    EXPECT_GT(std::filesystem::file_size(run.File("help.png")), 20000u);
    EXPECT_EQ(PngSize(run.File("about.png")), std::pair(418, 280));
    EXPECT_GT(std::filesystem::file_size(run.File("about.png")), 2000u);
}

}  // namespace
}  // namespace discant::testing
