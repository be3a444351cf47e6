// Windows in front and behind, the drawer, the close box, and keys.

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "qt/tests/toolkit_fixture.h"

namespace discant::qt_testing {
namespace {

using WindowsTest = ToolkitTest;

// The front window is the visible one last shown or selected. Hiding it brings the next visible
// window to the front, and with none visible the answer is null.
TEST_F(WindowsTest, FrontWindowFollowsShowSelectAndHide) {
    const std::shared_ptr<Window> main = Make("MainWindow");
    const std::shared_ptr<Window> rules = Make("RulesWindow");
    EXPECT_EQ(toolkit.FrontWindow(), nullptr);
    main->Show();
    rules->Show();
    EXPECT_EQ(toolkit.FrontWindow(), rules.get());
    main->Select();
    EXPECT_EQ(toolkit.FrontWindow(), main.get());
    main->Hide();
    EXPECT_FALSE(main->IsVisible());
    EXPECT_EQ(toolkit.FrontWindow(), rules.get());
    rules->Hide();
    EXPECT_EQ(toolkit.FrontWindow(), nullptr);
}

// Follows a drawer through opening, hiding with its parent, and closing. Being open and being
// visible are separate states: the first is changed by toggling, the second also depends on the
// parent being shown.
TEST_F(WindowsTest, TheDrawerIsAPanelOnTheRightOfItsParent) {
    const std::shared_ptr<Window> main = Make("MainWindow");
    const std::shared_ptr<Window> drawer = Make("DrawerWindow");
    toolkit.SetDrawerParent(*drawer, *main);
    toolkit.SetDrawerOffsets(*drawer, -1, 25);
    main->Show();
    QWidget* mainWidget = WidgetOf(*main);
    QWidget* drawerWidget = WidgetOf(*drawer);
    EXPECT_TRUE(mainWidget->isAncestorOf(drawerWidget));
    EXPECT_FALSE(toolkit.IsDrawerOpen(*drawer));
    EXPECT_FALSE(drawer->IsVisible());
    // Taken before the first toggle, because opening widens the parent and closing must bring back
    // exactly this width.
    const int closedWidth = mainWidget->width();

    toolkit.ToggleDrawer(*drawer);
    // Lets pending layout work finish before any widths or positions are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolkit.IsDrawerOpen(*drawer));
    EXPECT_TRUE(drawer->IsVisible());
    EXPECT_GT(mainWidget->width(), closedWidth + 100);
    const auto* score = mainWidget->findChild<QWidget*>(QStringLiteral("canvas"));
    // Both edges are mapped into the main widget's coordinates, as the two widgets need not share
    // a direct parent: the drawer's left edge must not lie left of the score's right edge.
    EXPECT_GE(drawerWidget->mapTo(mainWidget, QPoint(0, 0)).x(),
              score->mapTo(mainWidget, QPoint(score->width(), 0)).x());
    // The score does not move or change size.
    EXPECT_EQ(main->ContentBounds(), (Rect{0, 0, 780, 310}));
    // No window of its own: it is not in front and has no say over keys.
    EXPECT_EQ(toolkit.FrontWindow(), main.get());

    main->Hide();
    EXPECT_FALSE(drawer->IsVisible());
    // Hiding the parent leaves the drawer's open state alone, which is why the toggle after the
    // next Show() closes it rather than opening it.
    EXPECT_TRUE(toolkit.IsDrawerOpen(*drawer));
    main->Show();
    toolkit.ToggleDrawer(*drawer);
    QCoreApplication::processEvents();
    EXPECT_FALSE(drawer->IsVisible());
    EXPECT_EQ(mainWidget->width(), closedWidth);
}

// Only the rules window is set to hide on close. Both windows close alike, and the difference
// shows in the second Show(): it brings back the rules window but has no effect on the closed
// about window.
TEST_F(WindowsTest, ACloseBoxHidesOrClosesForGood) {
    const std::shared_ptr<Window> main = Make("MainWindow");
    const std::shared_ptr<Window> rules = Make("RulesWindow");
    const std::shared_ptr<Window> about = Make("AboutWindow");
    rules->SetHidesOnClose(true);
    main->Show();
    for (const auto& window : {rules, about}) {
        window->Show();
        EXPECT_TRUE(window->IsVisible());
        EXPECT_TRUE(WidgetOf(*window)->close());
        EXPECT_FALSE(window->IsVisible());
        window->Show();
    }
    EXPECT_TRUE(rules->IsVisible());
    EXPECT_FALSE(about->IsVisible());
    EXPECT_EQ(toolkit.FrontWindow(), rules.get());
}

// Runs the event loop with `step` posted into it; whether the loop ended by itself.
bool LoopEndsAfter(QtToolkit& toolkit, const std::function<void()>& step) {
    // Set only by the deadline, so it tells a loop that had to be stopped from one that ended
    // because of the step.
    bool stopped = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        stopped = true;
        toolkit.QuitApplicationEventLoop();
    });
    // The 300 ms cover the step as well, since the timer is started before the loop that runs
    // both. The timer is local, so it cannot fire into a later loop.
    deadline.start(300);
    toolkit.Post(step);
    toolkit.RunApplicationEventLoop();
    return !stopped;
}

TEST_F(WindowsTest, ClosingTheLastWindowEndsTheProgram) {
    const std::shared_ptr<Window> main = Make("MainWindow");
    const std::shared_ptr<Window> help = Make("HelpWindow");
    main->Show();
    help->Show();
    // The help window is still visible, so the loop runs on until the deadline stops it; the main
    // window has no special standing here.
    EXPECT_FALSE(LoopEndsAfter(toolkit, [&] { WidgetOf(*main)->close(); }));
    EXPECT_FALSE(main->IsVisible());
    EXPECT_TRUE(help->IsVisible());
    EXPECT_TRUE(LoopEndsAfter(toolkit, [&] { WidgetOf(*help)->close(); }));
}

// Sends each key to the window or to its edit field and checks who is offered it. The window's
// handler comes first, and the application's sees the key only if the window answers
// eventNotHandledErr.
TEST_F(WindowsTest, KeysNoEditFieldTakesGoToTheWindowThenTheApplication) {
    const std::shared_ptr<Window> main = Make("MainWindow");
    KeyLog mainKeys, applicationKeys;
    main->InstallKeyHandler(mainKeys.Handler());
    toolkit.InstallApplicationKeyHandler(applicationKeys.Handler());
    main->Show();
    QWidget* window = WidgetOf(*main);
    // The cast is unchecked and relies on control 128 being a line edit in the window's
    // definition.
    auto* field = static_cast<QLineEdit*>(WidgetOf(main->FindControl({"ZELQ", 128})));

    struct Case {
        QWidget* to;
        Qt::Key key;
        // What the window's handler must receive; nullopt when the key stops before it, as a lone
        // Shift does, or a key the field uses for editing.
        std::optional<KeyEvent> routed;
    };
    const Case cases[] = {
        {window, Qt::Key_W, KeyEvent{u'w', 0}},
        {window, Qt::Key_Space, KeyEvent{u' ', kSpaceBarKeyCode}},
        {window, Qt::Key_Backspace, KeyEvent{8, 51}},
        {window, Qt::Key_Escape, KeyEvent{27, 53}},
        {window, Qt::Key_Shift, std::nullopt},
        {field, Qt::Key_D, std::nullopt},
        {field, Qt::Key_Space, std::nullopt},
        {field, Qt::Key_Backspace, std::nullopt},
        {field, Qt::Key_Return, KeyEvent{13, 36}},
        {field, Qt::Key_Escape, KeyEvent{27, 53}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() +
                     (c.to == field ? " in the field" : ""));
        // Each key is sent twice, once with the window declining it and once with the window
        // accepting it.
        for (const OSStatus answer : {eventNotHandledErr, noErr}) {
            // Cleared for every click, so the sizes below count this click alone.
            mainKeys.events.clear();
            applicationKeys.events.clear();
            mainKeys.answer = answer;
            QTest::keyClick(c.to, c.key);
            ASSERT_EQ(mainKeys.events.size(), c.routed ? 1u : 0u);
            if (!c.routed) continue;
            EXPECT_EQ(mainKeys.events[0].character, c.routed->character);
            EXPECT_EQ(mainKeys.events[0].keyCode, c.routed->keyCode);
            // noErr ends the routing at the window, so the application's log stays empty;
            // otherwise it gets the same key once.
            EXPECT_EQ(applicationKeys.events.size(), answer == noErr ? 0u : 1u);
        }
    }
    EXPECT_EQ(field->text(), "dd");  // each key twice: "dd", two blanks, two backspaces
}

}  // namespace
}  // namespace discant::qt_testing
