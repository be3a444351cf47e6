/*
 * Runs the application against a recording toolkit and checks what a user would meet: windows,
 * drawer, drawing, keys and menu commands. The tests send input through the toolkit, then read
 * back the application's state and what the toolkit recorded. Logs are cleared before a step that
 * must draw nothing, so that an empty list speaks for that step alone. Tests of the start itself,
 * or of other settings, do without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/start_up.h"
#include "tests/support/score_marks.h"
#include "tests/support/started_app.h"

namespace discant {
namespace {

using testing::Clefs;
using testing::Fill;
using testing::Join;
using testing::Mark;
using testing::StaffLines;
using testing::StartedApp;

class AppTest : public ::testing::Test, public StartedApp {
  protected:
    // Runs after each test of this fixture, while the StartedApp base still exists: a derived
    // destructor's body comes before its bases are destroyed.
    ~AppTest() override { EXPECT_EQ(toolkit.DrawingFaults(), 0) << "a drawing nested"; }
};

TEST_F(AppTest, StartUpShowsTheMainWindowWithItsDrawerAndHidesTheRulesWindow) {
    EXPECT_EQ(toolkit.menus.size(), 9u);  // View was added before Window
    EXPECT_EQ(toolkit.FrontWindow(), app.mainWindow.get());
    EXPECT_TRUE(app.mainWindow->IsVisible());

    const auto& drawer = toolkit.drawers.at(app.drawerWindow.get());
    EXPECT_EQ(drawer.parent, app.mainWindow.get());
    EXPECT_EQ(drawer.leading, -1.0);
    EXPECT_EQ(drawer.trailing, 25.0);
    EXPECT_FALSE(drawer.open);

    EXPECT_FALSE(app.rulesWindow->IsVisible());
    EXPECT_EQ(app.rules.kRulesCheckBox, DefaultRuleSwitches());
    EXPECT_EQ(app.rules.kRulesTempCheckBox, DefaultRuleSwitches());
    auto& rules = toolkit.Latest("RulesWindow");
    EXPECT_EQ(rules.ControlAt({"RULE", 15}).Value(), 1);
    EXPECT_EQ(rules.ControlAt({"RULE", kHRulesUnisons}).Value(), 0);
    EXPECT_FALSE(app.prefsWindow) << "made when it is asked for";
}

TEST(StartUp, DrawsTheMarkerThenTheEmptyStaff) {
    testing::RecordingToolkit toolkit;
    Application app(toolkit);
    StartUp(app, {});
    // The whole list is compared, so an extra mark or another order fails too.
    EXPECT_EQ(toolkit.Latest("MainWindow").canvas.marks,
              Join({{Fill({84, 250, 2, 10}, kDarkGreen)}, StaffLines(), Clefs()}));
}

TEST(StartUp, OpensTheDrawerWhenTheSettingsSaySo) {
    StartedApp started(1, 1);
    EXPECT_TRUE(started.toolkit.IsDrawerOpen(*started.app.drawerWindow));
}

// Start-up runs the hook before the event loop; the loop runs what the hook posts until "quit".
TEST(RunDiscant, TwoStartUpsWithTheSameSeedSolveAlike) {
    const auto solve = [](unsigned seed) {
        testing::RecordingToolkit toolkit;
        std::vector<std::int16_t> soprano;
        LaunchOptions options;
        options.seed = seed;
        options.afterStartUp = [&](Application& app) {
            // Each step is posted on its own, so it runs from the event loop after the one before
            // has finished: the sample is loaded before "Conv", and the soprano is read after it.
            toolkit.Post([&toolkit] { toolkit.ChooseMenuItem("Ion3"); });
            toolkit.Post([&toolkit] { toolkit.Command("Conv"); });
            toolkit.Post([&toolkit, &app, &soprano] {
                for (int p = 1; p <= app.piece.lengthOfPiece; ++p) {
                    soprano.push_back(
                        GridOf(app.piece)[static_cast<std::size_t>(p)][kSoprano].pitch);
                }
                toolkit.saveAnswers = {SaveAnswer::Discard};  // the sample is not kept
                toolkit.ChooseMenuItem("quit");
            });
            // Queued behind "quit", so it runs only if the loop fails to stop there.
            toolkit.Post([] { ADD_FAILURE() << "the loop went on after quit"; });
        };
        EXPECT_EQ(RunDiscant(toolkit, options), 0);
        EXPECT_TRUE(toolkit.quitRequested);
        return soprano;
    };
    const auto first = solve(1765849371u);
    // Ion3 has nine notes. Without this check two empty results would count as alike.
    EXPECT_EQ(first.size(), 9u);
    EXPECT_EQ(solve(1765849371u), first);
}

TEST_F(AppTest, ASampleReplacesTheCompositionOnlyWhileTheMainWindowIsShown) {
    // Leaves typed text in the field, which loading the sample must clear.
    Field().SetText("G");
    EXPECT_EQ(toolkit.ChooseMenuItem("Dor3"), noErr);
    EXPECT_EQ(app.piece.lengthOfPiece, 8);
    EXPECT_EQ(app.piece.playHead, 9);
    EXPECT_EQ(Cantus(4).pitch, 57);
    EXPECT_EQ(Field().Text(), "");
    const std::vector<Mark>& marks = Main().canvas.marks;
    const auto heads = std::ranges::count_if(marks, [](const Mark& m) { return m.text == "w"; });
    EXPECT_EQ(heads, 8);
    EXPECT_EQ(marks.front(), Fill({0, 60, 780, 200}, kWhite));

    app.mainWindow->Hide();
    const Piece before = app.piece;
    toolkit.ClearLogs();
    EXPECT_EQ(toolkit.Command("Ion1"), noErr);
    EXPECT_EQ(GridOf(app.piece), GridOf(before));
    // Ion1 has twelve notes, so a length still at 8 shows that it was not loaded, although the
    // command was claimed.
    EXPECT_EQ(app.piece.lengthOfPiece, 8);
    EXPECT_TRUE(Main().canvas.marks.empty());
}

// "w" hides the front window; "Main" then builds a new main window with an empty staff and the
// marker at the entry position, and the composition stays.
TEST_F(AppTest, MainRebuildsAHiddenMainWindow) {
    toolkit.ChooseMenuItem("Dor3");
    Type("A");
    // The rules window comes up in front, so the first "w" hides that one and leaves the main
    // window.
    app.rulesWindow->Show();
    EXPECT_EQ(toolkit.Key(u'w'), noErr);
    EXPECT_FALSE(app.rulesWindow->IsVisible());
    EXPECT_EQ(toolkit.FrontWindow(), app.mainWindow.get());

    // Shown again because the key will not hide the last visible window; the main window is then
    // selected so that the key acts on it.
    app.rulesWindow->Show();
    app.mainWindow->Select();
    EXPECT_EQ(toolkit.Key(u'w'), noErr);
    EXPECT_FALSE(app.mainWindow->IsVisible());
    const Piece before = app.piece;

    EXPECT_EQ(toolkit.ChooseMenuItem("Main"), noErr);
    EXPECT_EQ(toolkit.WindowsMade("MainWindow"), 2);
    EXPECT_EQ(toolkit.FrontWindow(), app.mainWindow.get());
    EXPECT_EQ(GridOf(app.piece), GridOf(before));
    // Eight sample notes and the typed A put the entry position at 10. The marker moves 40 a
    // position from 84, so it stands at 84 + 9 * 40 = 444, and the white fill at 404 belongs to
    // position 9.
    EXPECT_EQ(app.piece.playHead, 10);
    EXPECT_EQ(Main().canvas.marks,
              Join({{Fill({444, 250, 2, 10}, kDarkGreen), Fill({404, 250, 2, 10}, kWhite)},
                    StaffLines(),
                    Clefs()}));
    EXPECT_EQ(toolkit.drawers.at(app.drawerWindow.get()).parent, app.mainWindow.get());

    // The new window answers the main window's commands.
    Type("B");
    EXPECT_EQ(app.piece.playHead, 11);

    EXPECT_EQ(toolkit.ChooseMenuItem("Main"), noErr);  // shown: only brought to the front
    EXPECT_EQ(toolkit.WindowsMade("MainWindow"), 2);
}

// Hiding the only window of ours that is shown would leave nothing to reach the program by.
TEST_F(AppTest, CloseWindowKeyRefusesToHideTheLastWindow) {
    EXPECT_EQ(toolkit.Key(u'w'), noErr);
    EXPECT_TRUE(app.mainWindow->IsVisible());
    // The key is claimed even so; the single beep is the sign of the refusal.
    EXPECT_EQ(toolkit.beeps, std::vector<int>{30});
}

TEST_F(AppTest, KeysOtherThanEscapeAndLowerCaseWPassOn) {
    // Escape is claimed with no beep and no window hidden, while a capital W is not taken for "w".
    EXPECT_EQ(toolkit.Key(27), noErr);
    EXPECT_EQ(toolkit.Key(u'W'), eventNotHandledErr);
    EXPECT_EQ(toolkit.Key(u'q'), eventNotHandledErr);
    EXPECT_TRUE(app.mainWindow->IsVisible());
    EXPECT_TRUE(toolkit.beeps.empty());
}

TEST_F(AppTest, EditCommandsAreClaimedAndOthersPassOn) {
    // Gives the piece a note, so that a command which cleared or changed it would show in the
    // comparison below.
    Type("C");
    const Piece before = app.piece;
    toolkit.ClearLogs();
    // Undo and redo have work of their own (undo_test.cpp).
    for (FourCC command :
         std::initializer_list<FourCC>{"clea", "copy", "cut ", "new ", "past", "sall"}) {
        EXPECT_EQ(toolkit.ChooseMenuItem(command), noErr) << command.String();
    }
    for (FourCC command : std::initializer_list<FourCC>{"zzzz", "Open", "hlp "}) {
        EXPECT_EQ(toolkit.Command(command), eventNotHandledErr) << command.String();
    }
    EXPECT_EQ(GridOf(app.piece), GridOf(before));
    EXPECT_EQ(app.piece.playHead, before.playHead);
    EXPECT_TRUE(Main().canvas.marks.empty());
    EXPECT_TRUE(toolkit.beeps.empty());
    EXPECT_FALSE(toolkit.quitRequested);
}

}  // namespace
}  // namespace discant
