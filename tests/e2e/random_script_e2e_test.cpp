// The reliability bar: a long random script of what a person can do (every command of the menus
// and buttons but the file dialogs and quitting, typed notes good and bad, the drawer's arrows
// and slots, the preferences and rules windows, play and stop on the silent output, the voice
// written into and clicks on the score, undo and redo) runs in the program without a fault, and
// at every checkpoint undoing all the way back gives the piece of start-up and redoing all the way
// forward gives back the piece exactly.
//
// In the suite it runs a fixed seed for a modest length; DISCANT_RANDOM_ACTIONS and
// DISCANT_RANDOM_SEED make the long run (see README.md).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/script_run.h"

namespace discant::testing {
namespace {

unsigned FromEnvironment(const char* name, unsigned fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? unsigned(std::stoul(value)) : fallback;
}

class RandomScript {
  public:
    explicit RandomScript(unsigned seed) : random_(seed) {}

    // `actions` random actions with a checkpoint after every `every`.
    std::string Make(unsigned actions, unsigned every) {
        Line("state checkpoint-start.json");
        for (unsigned done = 1; done <= actions; ++done) {
            Action();
            if (done % every == 0) Checkpoint(done);
        }
        return script_;
    }
    std::vector<unsigned> checkpoints;

  private:
    void Line(const std::string& line) { script_ += line + "\n"; }
    int Pick(int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(random_);
    }
    template <typename T>
    const T& Choose(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(Pick(0, int(from.size()) - 1))];
    }

    // Redo what undos may have left to redo, so that the checkpoint is the furthest piece; then
    // undo as often as anything may have changed, and redo as often.
    void Checkpoint(unsigned done) {
        const std::string name = std::to_string(done);
        for (unsigned i = 0; i < undosSinceCheckpoint_; ++i) Line("command redo");
        undosSinceCheckpoint_ = 0;
        Line("state checkpoint-" + name + ".json");
        for (unsigned i = 0; i < changes_; ++i) Line("command undo");
        Line("state undone-" + name + ".json");
        for (unsigned i = 0; i < changes_; ++i) Line("command redo");
        Line("state redone-" + name + ".json");
        checkpoints.push_back(done);
    }

    void Action() {
        ++changes_;
        static const std::vector<std::string> kMainCommands = {
            "Add", "Del", "Oct+", "Oct-", "RSET", "Conv", "Chck", "Hint", "ChkW"};
        static const std::vector<std::string> kAppCommands = {
            "Aeo1", "Aeo2", "Aeo3", "Dor1", "Dor2", "Dor3", "Ion1", "Ion2", "Ion3", "Ion4",
            "Lyd1", "Mix1", "Mix2", "Mix3", "Phy1", "Phy2", "wtch", "intH", "intM", "Auto",
            "+stp", "-stp", "MemC", "Main", "help", "abou", "new",  "clea", "copy", "cut",
            "past", "sall", "zmIn", "zmOu", "zm1",  "play", "undo", "redo"};
        static const std::vector<std::string> kTyped = {"C4", "D#", "Bb1", "F#", "G2",  "A5", "E",
                                                        "x",  "",   "C9",  "Fb", "B#1", "c1", "d2"};
        switch (Pick(0, 14)) {
            case 0:
            case 1:
                Line("text ZELQ 128 \"" + Choose(kTyped) + "\"");
                Line("command main Add");
                break;
            case 2:
            case 3:
                Line("command main " + Choose(kMainCommands));
                break;
            case 4:
            case 5:
            case 6: {
                const std::string& command = Choose(kAppCommands);
                if (command == "undo") ++undosSinceCheckpoint_;
                Line("command " + command);
                break;
            }
            case 7:
                Line("value ZELQ 138 " + std::to_string(Pick(1, 4)));
                break;
            case 8:  // the drawer: opened if need be, then an arrow or a slot
                if (!drawerOpen_) Line("command main drwr");
                drawerOpen_ = true;
                if (Pick(0, 1) == 0) {
                    Line("arrow drwr " + std::to_string(Pick(3, 5)) + " " +
                         std::to_string(Pick(20, 21)));
                } else {
                    Line("click drwr " + std::to_string(Pick(6, 11)));
                }
                break;
            case 9:
                Line("command main drwr");
                drawerOpen_ = !drawerOpen_;
                break;
            case 10:  // the preferences: a tempo, in range or not, then OK or Cancel
                Line("command pref");
                Line("text PREF 128 " + std::to_string(Pick(-5, 700)));
                Line("value PREF 130 " + std::to_string(Pick(1, 128)));
                Line(Pick(0, 1) ? "click PREF 134" : "click PREF 135");
                Line("command prefs not!");  // a refused OK leaves the window open
                break;
            case 11:  // the rules: a switch, then OK or Cancel
                Line("command Rule");
                Line("click RULE " + std::to_string(Choose(std::vector<int>{1, 4, 6, 17, 21, 26})));
                Line(Pick(0, 1) ? "click RULE 100" : "click RULE 101");
                break;
            case 12:  // keys: backspace, the space bar, Escape, a letter
                Line("key " + std::to_string(Choose(std::vector<int>{8, 32, 27, 97})));
                Line("wait " + std::to_string(Pick(0, 20)));
                break;
            case 14:  // the voice typed into, or a click on the score: near a column or not
                if (Pick(0, 2) == 0) {
                    Line("value ZELQ 139 " + std::to_string(Pick(1, 2)));
                } else {
                    Line("score " + std::to_string(Pick(30, 660)) + " " +
                         std::to_string(Pick(60, 280)) +
                         Choose(std::vector<std::string>{"", "", " shift", " alt"}));
                }
                break;
            case 13:
                if (Pick(0, 1) == 0) {
                    Line("save piece.discant");
                } else {
                    Line("open piece.discant");
                }
                break;
        }
    }

    std::mt19937 random_;
    std::string script_;
    unsigned changes_ = 0;               // an upper bound of the changes made so far
    unsigned undosSinceCheckpoint_ = 0;  // an upper bound of what is left to redo
    bool drawerOpen_ = false;
};

TEST(RandomScript, ActionsRunCleanAndUndoRedoRestoreThePieceExactly) {
    const unsigned seed = FromEnvironment("DISCANT_RANDOM_SEED", 20261216);
    const unsigned actions = FromEnvironment("DISCANT_RANDOM_ACTIONS", 300);
    const unsigned every = FromEnvironment("DISCANT_RANDOM_CHECKPOINT", 100);
    RandomScript random(seed);
    const std::string script = random.Make(actions, every);
    ScriptOptions options;
    options.seed = seed;
    options.environment = {"DISCANT_AUDIO_DRIVER=null"};
    const ScriptRun run = RunScript(script, options);
    ASSERT_EQ(run.status, 0) << "seed " << seed << ": " << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

    const auto start = run.State("checkpoint-start.json");
    bool pieceMade = false;
    for (const unsigned done : random.checkpoints) {
        const std::string name = std::to_string(done);
        const auto at = run.State("checkpoint-" + name + ".json");
        const auto undone = run.State("undone-" + name + ".json");
        const auto redone = run.State("redone-" + name + ".json");
        pieceMade = pieceMade || at["note"] != start["note"];
        EXPECT_EQ(undone["note"], start["note"]) << "undone back to start-up at " << done;
        EXPECT_EQ(undone["playHead"], start["playHead"]) << done;
        EXPECT_EQ(undone["canUndo"], false) << done;
        EXPECT_EQ(redone["note"], at["note"]) << "redone forward at " << done;
        EXPECT_EQ(redone["playHead"], at["playHead"]) << done;
        EXPECT_EQ(redone["lengthOfPiece"], at["lengthOfPiece"]) << done;
        EXPECT_EQ(redone["canRedo"], false) << done;
    }
    EXPECT_TRUE(pieceMade) << "the script wrote no piece to undo";
}

}  // namespace
}  // namespace discant::testing
