// Work is never lost: every change to the piece can be undone and redone, the main window's title
// says whether the piece has changes not yet saved, quitting, closing and opening ask before
// those changes go, and the options the user sets come back at the next start.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "editing/piece_changes.h"
#include "storage/remembered_options.h"
#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::StartedApp;

struct UndoTest : ::testing::Test {
    UndoTest() {
        dir = std::filesystem::temp_directory_path() /
              ("discant-undo-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~UndoTest() override { std::filesystem::remove_all(dir); }

    testing::RecordingControl& Drawer(int number) {
        return s.toolkit.Latest("DrawerWindow").ControlAt({"drwr", number});
    }
    std::string Title() { return s.Main().title; }
    std::string FileIn(const std::string& name) { return (dir / name).string(); }

    StartedApp s;
    std::filesystem::path dir;
};

// Each change to the piece is one step back and one forward, whatever made it: every step of
// undo gives back the piece exactly as it was before that change, and redo the piece after it.
TEST_F(UndoTest, EveryKindOfChangeIsOneStepBackAndForward) {
    const std::string saved = FileIn("saved.discant");

    const std::pair<std::string, std::function<void()>> changes[] = {
        {"a sample", [&] { s.toolkit.ChooseMenuItem("Dor1"); }},
        {"save",
         [&] {  // not a change: nothing recorded
             s.toolkit.saveAnswer = saved;
             s.toolkit.ChooseMenuItem("save");
         }},
        {"reset", [&] { s.toolkit.Command("RSET"); }},
        {"another sample", [&] { s.toolkit.ChooseMenuItem("Ion1"); }},
        {"solve", [&] { s.toolkit.Command("Conv"); }},
        {"reset", [&] { s.toolkit.Command("RSET"); }},
        {"typed note", [&] { s.Type("D"); }},
        {"clicked Add",
         [&] {
             s.Field().SetText("F#"), s.Main().ControlAt({"ZELQ", 130}).Click();
         }},
        {"octave up", [&] { s.toolkit.Command("Oct+"); }},
        {"raise last note", [&] { s.toolkit.ChooseMenuItem("+stp"); }},
        {"drawer arrows, a semitone", [&] { Drawer(4).Track(kControlUpButtonPart); }},
        {"drawer arrows, an octave", [&] { Drawer(5).Track(kControlDownButtonPart); }},
        {"delete", [&] { s.toolkit.Command("Del "); }},
        {"backspace", [&] { s.toolkit.Key(8); }},
        {"open",
         [&] {
             s.toolkit.saveAnswers = {SaveAnswer::Discard};
             s.toolkit.openAnswer = saved;
             s.toolkit.ChooseMenuItem("open");
         }},
        {"solve again", [&] { s.toolkit.Command("Conv"); }},
        {"store in a slot", [&] { Drawer(6).Click(); }},  // not a change: nothing recorded
        {"reset again", [&] { s.toolkit.Command("RSET"); }},
        {"slot recall", [&] { Drawer(6).Click(); }},
    };
    std::vector<Piece> pieces = {SnapshotOf(s.app.piece)};
    for (const auto& [name, change] : changes) {
        change();
        const Piece now = SnapshotOf(s.app.piece);
        const bool unchanged = now == pieces.back();
        EXPECT_EQ(unchanged, name == "store in a slot" || name == "save") << name;
        if (!unchanged) pieces.push_back(now);
    }
    ASSERT_EQ(pieces.size(), std::size(changes) - 1);
    EXPECT_TRUE(s.app.history.CanUndo());

    for (std::size_t i = pieces.size() - 1; i-- > 0;) {
        s.toolkit.ChooseMenuItem("undo");
        ASSERT_EQ(SnapshotOf(s.app.piece), pieces[i]) << "undoing step " << i + 1;
    }
    EXPECT_FALSE(s.app.history.CanUndo());
    EXPECT_EQ(s.toolkit.disabledCommands["undo"], true);
    const int beeps = s.toolkit.BeepCount();
    s.toolkit.ChooseMenuItem("undo");
    EXPECT_EQ(s.toolkit.BeepCount(), beeps + 1) << "nothing left to undo";

    for (std::size_t i = 1; i < pieces.size(); ++i) {
        s.toolkit.ChooseMenuItem("redo");
        ASSERT_EQ(SnapshotOf(s.app.piece), pieces[i]) << "redoing step " << i;
    }
    EXPECT_FALSE(s.app.history.CanRedo());
    EXPECT_EQ(s.toolkit.DrawingFaults(), 0);
}

// What is drawn after an undo is the piece as it was: the same notes as drawn when it was made.
TEST_F(UndoTest, AnUndoneSolveIsDrawnAgainWithItsNotesKeyAndRows) {
    s.toolkit.ChooseMenuItem("intH");
    s.toolkit.ChooseMenuItem("Ion1");
    s.toolkit.Command("Conv");
    s.toolkit.Command("RSET");
    s.Main().canvas.marks.clear();
    s.toolkit.ChooseMenuItem("undo");
    const auto texts = s.Main().Texts();
    const auto count = [&](std::string_view text) {
        return std::count_if(texts.begin(), texts.end(),
                             [&](const testing::Mark& m) { return m.text == text; });
    };
    EXPECT_GE(count("Modal"), 1) << "the key text";
    EXPECT_GE(count("w"), 2 * s.app.piece.lengthOfPiece) << "both voices' notes";
    EXPECT_GE(texts.size(), 3u * static_cast<std::size_t>(s.app.piece.lengthOfPiece))
        << "and the harmonic row's figures";
}

// After a transposition, an opened file and a recall, the key text and the rows that are on come
// back with the notes.
TEST_F(UndoTest, KeyTextAndRowsComeBackAfterTranspositionOpenAndRecall) {
    s.toolkit.ChooseMenuItem("intM");
    s.toolkit.ChooseMenuItem("Ion1");
    s.toolkit.Command("Conv");
    Drawer(6).Click();
    s.toolkit.saveAnswer = FileIn("ion.discant");
    s.toolkit.ChooseMenuItem("save");
    const std::function<void()> ways[] = {
        [&] { Drawer(4).Track(kControlUpButtonPart); },
        [&] {
            s.toolkit.openAnswer = FileIn("ion.discant");
            s.toolkit.saveAnswers = {SaveAnswer::Discard};
            s.toolkit.ChooseMenuItem("open");
        },
        [&] {
            s.toolkit.Command("RSET");
            s.Main().canvas.marks.clear();
            Drawer(6).Click();
        },
    };
    for (const auto& way : ways) {
        s.Main().canvas.marks.clear();
        way();
        const auto texts = s.Main().Texts();
        const auto shown = [&](std::string_view text) {
            return std::any_of(texts.begin(), texts.end(),
                               [&](const testing::Mark& m) { return m.text == text; });
        };
        EXPECT_TRUE(shown("Modal")) << "the key text";
        EXPECT_TRUE(shown("M2 ") || shown("m2 ")) << "the melodic row";
    }
}

// The key mode, the rules and the options are settings: undo passes over them.
TEST_F(UndoTest, SettingsAreNotUndone) {
    s.Type("D");
    s.Main().ControlAt({"ZELQ", 138}).Choose(1);
    s.toolkit.ChooseMenuItem("intM");
    s.toolkit.ChooseMenuItem("undo");
    EXPECT_EQ(s.app.piece.playHead, 1);
    EXPECT_EQ(s.app.piece.mode, kMajor);
    EXPECT_TRUE(s.app.display.showMIntervals);
    EXPECT_FALSE(s.app.history.CanUndo());
}

TEST_F(UndoTest, TheTitleNamesTheFileAndMarksChanges) {
    EXPECT_EQ(Title(), "Untitled \u2014 Discant");
    EXPECT_FALSE(IsModified(s.app));
    s.Type("E");
    EXPECT_EQ(Title(), "*Untitled \u2014 Discant");
    s.toolkit.saveAnswer = FileIn("cantus.discant");
    s.toolkit.ChooseMenuItem("save");
    EXPECT_EQ(Title(), "cantus.discant \u2014 Discant");
    EXPECT_EQ(s.app.filePath, FileIn("cantus.discant"));
    s.Type("F");
    EXPECT_EQ(Title(), "*cantus.discant \u2014 Discant");
    s.toolkit.ChooseMenuItem("undo");
    EXPECT_EQ(Title(), "cantus.discant \u2014 Discant") << "back to the piece as saved";
}

// Quit, Open and the last window's close box ask first; Cancel leaves everything as it was.
TEST_F(UndoTest, UnsavedChangesAreAskedAboutBeforeTheyGo) {
    s.Type("G");
    const Piece typed = SnapshotOf(s.app.piece);

    s.toolkit.ChooseMenuItem("quit");
    ASSERT_EQ(s.toolkit.questions.size(), 1u);
    EXPECT_EQ(s.toolkit.questions[0], "Save changes to \u201cUntitled\u201d before quitting?");
    EXPECT_FALSE(s.toolkit.quitRequested) << "cancelled";

    s.toolkit.openAnswer = FileIn("none.discant");
    s.toolkit.ChooseMenuItem("open");
    EXPECT_EQ(s.toolkit.questions.back(),
              "Save changes to \u201cUntitled\u201d before opening another piece?");
    EXPECT_EQ(s.toolkit.openDialogs, 0) << "cancelled before the dialog";

    s.Main().Close();
    EXPECT_EQ(s.toolkit.questions.back(), "Save changes to \u201cUntitled\u201d before closing?");
    EXPECT_TRUE(s.Main().IsVisible());
    EXPECT_FALSE(s.toolkit.quitRequested);
    EXPECT_EQ(SnapshotOf(s.app.piece), typed);

    // Save without a file asks for one, writes it, then quits.
    s.toolkit.saveAnswers = {SaveAnswer::Save};
    s.toolkit.saveAnswer = FileIn("kept.discant");
    s.toolkit.ChooseMenuItem("quit");
    EXPECT_TRUE(std::filesystem::exists(FileIn("kept.discant")));
    EXPECT_TRUE(s.toolkit.quitRequested);
    EXPECT_FALSE(IsModified(s.app));
}

TEST_F(UndoTest, DontSaveQuitsAndAnUnchangedPieceIsNotAskedAbout) {
    s.toolkit.ChooseMenuItem("quit");
    EXPECT_TRUE(s.toolkit.questions.empty());
    EXPECT_TRUE(s.toolkit.quitRequested);

    StartedApp other;
    other.Type("A");
    other.toolkit.saveAnswers = {SaveAnswer::Discard};
    other.toolkit.ChooseMenuItem("quit");
    EXPECT_TRUE(other.toolkit.quitRequested);
    EXPECT_EQ(other.toolkit.saveDialogs, 0);
}

TEST(RememberedOptions, OptionsComeBackAtTheNextStartAndTheFivePreferencesStay) {
    MemoryPreferenceStore store;
    {
        StartedApp first;
        first.toolkit.ChooseMenuItem("intH");
        first.toolkit.ChooseMenuItem("wtch");
        first.toolkit.ChooseMenuItem("Auto");
        first.Main().ControlAt({"ZELQ", 138}).Choose(4);
        store = first.preferences;
    }
    EXPECT_EQ(LoadOptions(store), (RememberedOptions{true, true, false, true, kPenta}));

    testing::RecordingToolkit toolkit;
    Application app(toolkit, &store);
    StartUp(app, {});
    EXPECT_TRUE(app.display.showHIntervals);
    EXPECT_TRUE(app.display.showPartial);
    EXPECT_FALSE(app.display.showMIntervals);
    EXPECT_EQ(app.switches.autoPlay, 1);
    EXPECT_EQ(app.piece.mode, kPenta);
    EXPECT_EQ(toolkit.Latest("MainWindow").ControlAt({"ZELQ", 138}).value, 4);
    const auto checks = toolkit.MenuChecks();
    EXPECT_TRUE(checks.at("intH"));
    EXPECT_TRUE(checks.at("Auto"));
    EXPECT_FALSE(checks.at("intM"));

    // Values that are not a switch or a mode are passed over.
    store.Put(kKeyModeKey, {StoredValue::Kind::Number, 12});
    store.Put(kHarmonicRowKey, {StoredValue::Kind::Number, 0.5});
    store.Put(kAutoPlayKey, {StoredValue::Kind::OtherKind});
    EXPECT_EQ(LoadOptions(store), (RememberedOptions{true, false, false, false, kModal}));
}

}  // namespace
}  // namespace discant
