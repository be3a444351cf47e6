// Undo, redo and the question before unsaved work goes, in the real program driven by a script.

#include <gtest/gtest.h>

#include "tests/e2e/script_run.h"

namespace discant::testing {
namespace {

TEST(DocumentScript, UndoRedoAndAQuitThatAsksFirst) {
    const ScriptRun run = RunScript(R"(
text ZELQ 128 C4
command Add
text ZELQ 128 E4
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

}  // namespace
}  // namespace discant::testing
