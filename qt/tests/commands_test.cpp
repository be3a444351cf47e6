// What a person does with a control or a menu arrives as a command at the right handlers.

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "qt/tests/toolkit_fixture.h"

namespace discant::qt_testing {
namespace {

// A main window with its drawer attached and toggled once, a log of commands for each, and a third
// log for the application. The logs are declared before the windows, so the fixture lets go of its
// windows first.
class CommandsTest : public ToolkitTest {
  protected:
    CommandsTest() {
        toolkit.InstallApplicationCommandHandler(application.Handler());
        main->InstallCommandHandler(mainLog.Handler());
        drawer->InstallCommandHandler(drawerLog.Handler());
        toolkit.SetDrawerParent(*drawer, *main);
        toolkit.ToggleDrawer(*drawer);
        main->Show();
    }

    // The item of the window's own menu bar, as a person would choose it.
    static QAction* MenuItem(Window& window, int menu, int item) {
        // Menu and item numbers count from 1, the action lists from 0.
        QMenuBar* bar = WidgetOf(window)->findChild<QMenuBar*>();
        return bar->actions().at(menu - 1)->menu()->actions().at(item - 1);
    }

    CommandLog application, mainLog, drawerLog;
    std::shared_ptr<Window> main = Make("MainWindow");
    std::shared_ptr<Window> drawer = Make("DrawerWindow");
};

TEST_F(CommandsTest, ControlsSendTheirCommandToTheirOwnWindowThenTheApplication) {
    struct Case {
        const char* what;
        Window* window;
        ControlID id;
        std::function<void(QWidget*)> act;
        const char* command;
    };
    // Each row acts on the Qt widget itself, with mouse or keyboard, so the whole way from Qt's
    // event to the handler is exercised.
    const Case cases[] = {
        {"button click",
         main.get(),
         {"ZELQ", 135},
         [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
         "Conv"},
        {"Return in the note field",
         main.get(),
         {"ZELQ", 128},
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); },
         "Add "},
        {"pop-up choice",
         main.get(),
         {"ZELQ", 138},
         [](QWidget* w) {
             // Starting from the first entry gives the Down key somewhere to go in both rounds.
             // The single event expected below also shows that setting the index sends nothing by
             // itself.
             static_cast<QComboBox*>(w)->setCurrentIndex(0);
             QTest::keyClick(w, Qt::Key_Down);
         },
         "Mode"},
        {"check box in the drawer",
         drawer.get(),
         {"drwr", 2},
         [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
         "sndC"},
        {"slot button in the drawer",
         drawer.get(),
         {"drwr", 9},
         [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
         "slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandLog& own = c.window == main.get() ? mainLog : drawerLog;
        CommandLog& other = c.window == main.get() ? drawerLog : mainLog;
        // Each control is tried twice: unhandled by its window, the command must reach the
        // application as well; answered with noErr, it must stop at the window.
        for (const OSStatus answer : {eventNotHandledErr, noErr}) {
            own.events.clear();
            other.events.clear();
            application.events.clear();
            own.answer = answer;
            Control* control = c.window->FindControl(c.id);
            c.act(WidgetOf(control));
            // An assertion rather than an expectation, because the next lines read the first
            // event.
            ASSERT_EQ(own.events.size(), 1u);
            EXPECT_EQ(own.events[0].command.String(), c.command);
            EXPECT_EQ(own.events[0].control, control);
            // Menu number 0 marks a command that comes from a control.
            EXPECT_EQ(own.events[0].menu, 0);
            EXPECT_TRUE(other.events.empty());
            // Only what the window leaves goes on to the application.
            EXPECT_EQ(application.events.size(), answer == noErr ? 0u : 1u);
        }
    }
}

TEST_F(CommandsTest, ValuesAreThoseAfterTheChange) {
    std::vector<std::int32_t> seen;
    drawerLog.answer = noErr;
    drawer->InstallCommandHandler([&seen](const CommandEvent& event) {
        seen.push_back(event.control->Value());
        return eventNotHandledErr;
    });
    Control* soprano = drawer->FindControl({"drwr", 1});
    soprano->Click();
    soprano->Click();
    soprano->Choose(0);
    // The control starts switched on: the first click gives 0, the second 1, and Choose(0) gives 0
    // again. The handler reads the value while the command is being delivered, so an early command
    // would show the old number.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 0}));

    // Setting a value is no click: nothing is sent.
    soprano->SetValue(1);
    main->FindControl({"ZELQ", 138})->SetValue(2);
    // The control stood at 0 after Choose(0), so setting it to 1 was a real change and still added
    // no fourth entry.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(mainLog.events.empty());
}

// A click or an arrow key onto another line of the check pane sends its command, the line being
// its value and marked in the pane; the program's own text and value choose nothing.
TEST_F(CommandsTest, ALineChosenInThePaneIsSentWithItsNumber) {
    Control* pane = main->FindControl({"ZELQ", 142});
    auto* edit = qobject_cast<QPlainTextEdit*>(WidgetOf(pane));
    ASSERT_NE(edit, nullptr);
    std::vector<std::int32_t> chosen;
    main->InstallCommandHandler([&chosen](const CommandEvent& event) {
        if (event.command == FourCC("Line")) chosen.push_back(event.control->Value());
        return eventNotHandledErr;
    });
    pane->SetText("Bar 3: first\nBar 4: second\nBar 5: third");
    // Lines count from 1; 0 means that none is chosen.
    EXPECT_EQ(pane->Value(), 0);
    // Blocks count from 0, so block 1 is the second line, whose value is 2. The rectangle is in
    // viewport coordinates, which is why the click goes to the viewport and not to the edit.
    const QRect second = edit->cursorRect(QTextCursor(edit->document()->findBlockByNumber(1)));
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, second.center() + QPoint(20, 0));
    EXPECT_EQ(edit->extraSelections().size(), 1);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Right);  // along the same line
    pane->SetValue(1);
    EXPECT_EQ(pane->Value(), 1);
    pane->Choose(1);
    EXPECT_EQ(chosen, (std::vector<std::int32_t>{2, 3, 1}));
    pane->SetText("No broken rules");
    // The old line number has no meaning in a new text, so both the value and the mark are
    // cleared, without a command.
    EXPECT_EQ(pane->Value(), 0);
    EXPECT_TRUE(edit->extraSelections().empty());
    EXPECT_EQ(chosen.size(), 3u);
}

// A new text opens at its first line, however long, and the pane takes its share of a taller
// window.
TEST_F(CommandsTest, ThePaneOpensAtTheTopAndGrowsWithTheWindow) {
    Control* pane = main->FindControl({"ZELQ", 142});
    auto* edit = qobject_cast<QPlainTextEdit*>(WidgetOf(pane));
    ASSERT_NE(edit, nullptr);
    main->Show();
    QWidget* window = WidgetOf(*main);
    // Lets the pending layout run, so that the pane has its real height before the text goes in.
    QCoreApplication::processEvents();
    std::string text = "The summary";
    for (int line = 2; line <= 40; ++line) text += "\nLine " + std::to_string(line);
    pane->SetText(text);
    QCoreApplication::processEvents();
    // Without this check the next one could pass merely because everything fits and there is
    // nothing to scroll.
    EXPECT_GT(edit->verticalScrollBar()->maximum(), 0) << "more lines than the pane shows";
    EXPECT_EQ(edit->verticalScrollBar()->value(), 0);

    const int before = edit->height();
    window->resize(window->width(), window->height() + 300);
    QCoreApplication::processEvents();
    // The pane need not take all of the 300 added pixels, but must gain more than 50 of them.
    EXPECT_GT(edit->height(), before + 50);
}

TEST_F(CommandsTest, MenuItemsGoToTheFrontWindowWithTheirMenuAndItemNumbers) {
    struct Case {
        int menu, item;
        const char* command;
    };
    // Commands are four characters long, so a short one ends in a space, as in "cut ".
    const Case cases[] = {{1, 1, "abou"},  {1, 3, "pref"}, {1, 5, "quit"}, {3, 4, "cut "},
                          {4, 16, "Phy2"}, {5, 6, "Auto"}, {6, 6, "Rule"}, {9, 1, "help"}};
    for (const Case& c : cases) {
        mainLog.events.clear();
        application.events.clear();
        MenuItem(*main, c.menu, c.item)->trigger();
        ASSERT_EQ(mainLog.events.size(), 1u) << c.command;
        const CommandEvent& event = mainLog.events[0];
        EXPECT_EQ(event.command.String(), c.command);
        EXPECT_EQ(event.menu, c.menu);
        EXPECT_EQ(event.menuItem, c.item);
        EXPECT_EQ(event.control, nullptr);
        // The main window's log leaves the command unhandled, so the application receives it too.
        EXPECT_EQ(application.events.size(), 1u);
        // The way back must agree: looking up the command gives the same pair of numbers that the
        // event carried.
        EXPECT_EQ(toolkit.FindMenuItem(event.command), std::make_pair(c.menu, c.item));
    }
    // The note field sends this command, but no menu item does.
    EXPECT_EQ(toolkit.FindMenuItem("Add "), std::nullopt);

    // With the rules window in front, the same item reaches its handlers instead.
    const std::shared_ptr<Window> rules = Make("RulesWindow");
    CommandLog rulesLog;
    rules->InstallCommandHandler(rulesLog.Handler());
    rules->Show();
    mainLog.events.clear();
    // Both bars show the same action, so the window in front decides who receives the command, not
    // the bar it was picked from.
    MenuItem(*rules, 6, 6)->trigger();
    EXPECT_EQ(rulesLog.events.size(), 1u);
    EXPECT_TRUE(mainLog.events.empty());
}

TEST_F(CommandsTest, CheckMarksAreSetOnlyByTheProgramAndShowInEveryWindow) {
    const std::shared_ptr<Window> rules = Make("RulesWindow");
    rules->Show();
    // "Check as you write" and "Grand Staff" start on.
    std::map<std::string, bool> expected{{"Auto", false}, {"ChkW", true},  {"Gstf", true},
                                         {"intH", false}, {"intM", false}, {"wtch", false}};
    EXPECT_EQ(toolkit.MenuChecks(), expected);

    // Choosing a toggle leaves its mark to the handler.
    MenuItem(*main, 5, 6)->trigger();
    // Qt has already flipped the mark when triggered arrives, and SharedMenus flips it back. The
    // logs installed here set no marks, so the map must be unchanged.
    EXPECT_EQ(toolkit.MenuChecks(), expected);

    toolkit.CheckMenuItem(5, 6, true);
    toolkit.CheckMenuItem(5, 2, true);
    // Set and cleared again, this item ends as it began, which leaves "Auto" as the only
    // difference.
    toolkit.CheckMenuItem(5, 2, false);
    expected["Auto"] = true;
    EXPECT_EQ(toolkit.MenuChecks(), expected);
    // The map reads the shared menus once and says nothing about single windows, so the item is
    // also looked up through each window's bar.
    EXPECT_TRUE(MenuItem(*rules, 5, 6)->isChecked());
    EXPECT_TRUE(MenuItem(*main, 5, 6)->isChecked());
}

TEST_F(CommandsTest, ShortcutsWorkWhileTheMainWindowIsHidden) {
    const std::shared_ptr<Window> rules = Make("RulesWindow");
    rules->Show();
    main->Hide();
    QWidget* front = WidgetOf(*rules);
    // Qt matches shortcuts against the active window, so keys sent before the activation could be
    // lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    QTest::keyClick(front, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(front, Qt::Key_1, Qt::ControlModifier);
    // The rules window has no command handler here, so both commands are looked for at the
    // application.
    ASSERT_EQ(application.events.size(), 2u);
    EXPECT_EQ(application.events[0].command.String(), "Rule");
    EXPECT_EQ(application.events[1].command.String(), "Main");
}

// Ctrl+Z and Ctrl+Shift+Z reach the piece's undo and redo while the note field has the keyboard
// and nothing typed of its own to undo.
TEST_F(CommandsTest, UndoAndRedoKeysReachThePieceFromTheNoteField) {
    QWidget* window = WidgetOf(*main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The object name is the control's group and number joined by an underscore, here {"ZELQ",
    // 128}.
    auto* field = window->findChild<QWidget*>(QStringLiteral("ZELQ_128"));
    ASSERT_NE(field, nullptr);
    // The focus matters: a text field has undo keys of its own and could keep these from the
    // menu's shortcuts.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(mainLog.events.size(), 2u);
    EXPECT_EQ(mainLog.events[0].command.String(), "undo");
    EXPECT_EQ(mainLog.events[1].command.String(), "redo");
}

TEST_F(CommandsTest, SendCommandGoesToTheFrontWindowWhenNoneIsNamed) {
    // A null window stands for the one in front, here the main window; the drawer gets its command
    // only because it is named.
    toolkit.SendCommand(nullptr, CommandEvent{"Main"});
    toolkit.SendCommand(drawer.get(), CommandEvent{"MemC"});
    ASSERT_EQ(mainLog.events.size(), 1u);
    ASSERT_EQ(drawerLog.events.size(), 1u);
    EXPECT_EQ(drawerLog.events[0].command.String(), "MemC");
    // Neither window handles its command, so both go on to the application.
    EXPECT_EQ(application.events.size(), 2u);
}

}  // namespace
}  // namespace discant::qt_testing
