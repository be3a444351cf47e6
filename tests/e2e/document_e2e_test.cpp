// Undo, redo and the question before unsaved work goes, in the real program driven by a script.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/script_run.h"

namespace discant::testing {
namespace {

TEST(DocumentScript, UndoRedoAndAQuitThatAsksFirst) {
    const ScriptRun run = RunScript(R"(
text ZELQ 128 C
command Add
text ZELQ 128 E
command Add
state typed.json
command undo
state undone.json
command redo
state redone.json
answer cancel
command app quit
state stillHere.json
save piece.discant
state saved.json
command Del
answer discard
command app quit
state neverWritten.json
)");
    EXPECT_EQ(run.status, 0) << run.err;
    const auto undone = run.State("undone.json");
    EXPECT_EQ(undone["playHead"], 2);
    EXPECT_EQ(undone["canUndo"], true);
    EXPECT_EQ(undone["canRedo"], true);
    EXPECT_EQ(undone["modified"], true);
    const auto redone = run.State("redone.json");
    EXPECT_EQ(redone["playHead"], 3);
    EXPECT_EQ(redone["note"], run.State("typed.json")["note"]);
    EXPECT_EQ(redone["canRedo"], false);
    EXPECT_EQ(run.State("stillHere.json")["playHead"], 3) << "cancelled, the program goes on";
    const auto saved = run.State("saved.json");
    EXPECT_EQ(saved["modified"], false);
    EXPECT_EQ(saved["filePath"], "piece.discant");
    EXPECT_FALSE(std::filesystem::exists(run.File("neverWritten.json")))
        << "Don't Save ended the program";
}

// `command app save` saves a piece that has a file in place, as Ctrl+S does; without a file it
// would ask, and the script is refused with the reason.
TEST(DocumentScript, SaveWritesInPlaceOnlyOnceThePieceHasAFile) {
    const ScriptRun inPlace = RunScript(R"(
text ZELQ 128 C
command Add
save piece.discant
text ZELQ 128 E
command Add
command app save
state saved.json
)");
    EXPECT_EQ(inPlace.status, 0) << inPlace.err;
    EXPECT_EQ(inPlace.State("saved.json")["modified"], false);
    std::ifstream file(inPlace.File("piece.discant"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_EQ(bytes.size(), 770u);
    EXPECT_EQ(bytes[0], 3) << "the count after the second note";

    const ScriptRun noFile = RunScript("text ZELQ 128 C\ncommand Add\ncommand app save\n");
    EXPECT_EQ(noFile.status, 2);
    EXPECT_NE(noFile.err.find("script line 3: command save asks for a file in a dialog while the "
                              "piece has no file; a script names the file: save FILE"),
              std::string::npos)
        << noFile.err;
}

}  // namespace
}  // namespace discant::testing
