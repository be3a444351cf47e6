// Posted tasks, the tick delay and the key poll of playback.

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "qt/tests/toolkit_fixture.h"

namespace discant::qt_testing {
namespace {

// Each test gets a shown main window whose keys and commands go into logs, so a test can prove
// that an event taken by a wait never reached a handler. Events are posted to Qt's queue and stay
// there until a toolkit wait or processEvents() takes them out, and the tests rely on that gap.
class WaitsTest : public ToolkitTest {
  protected:
    WaitsTest() {
        main->InstallKeyHandler(keys.Handler());
        main->InstallCommandHandler(commands.Handler());
        main->Show();
    }
    void PostKey(Qt::Key key, const QString& text) {
        // Qt takes ownership of a posted event and deletes it, hence the bare new.
        QCoreApplication::postEvent(WidgetOf(*main),
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    }

    // Declared before the window because the handlers hold pointers to these logs: members are
    // destroyed in reverse order, so the window's pointer is released first.
    KeyLog keys;
    CommandLog commands;
    std::shared_ptr<Window> main = Make("MainWindow");
};

TEST_F(WaitsTest, PostedTasksRunLaterInOrderAndNeverInsideAWait) {
    std::vector<std::string> ran;
    toolkit.Post([&] {
        ran.push_back("first");
        toolkit.Post([&] { ran.push_back("posted while waiting"); });
        // Both other tasks are already due during this wait of 3 ticks, 50 ms, yet neither may run
        // before "first done".
        toolkit.Delay(3);
        ran.push_back("first done");
    });
    toolkit.Post([&] { ran.push_back("second"); });
    // Post only queues the task, even when called from the thread that runs it.
    EXPECT_TRUE(ran.empty());
    QTRY_COMPARE_WITH_TIMEOUT(ran.size(), 4u, 2000);
    EXPECT_EQ(ran,
              (std::vector<std::string>{"first", "first done", "second", "posted while waiting"}));
}

TEST_F(WaitsTest, DelayBlocksForTicksOfASixtiethOfASecond) {
    QElapsedTimer clock;
    clock.start();
    toolkit.Delay(12);
    // 12 ticks are 12/60 s, or 200 ms; 5 ms are allowed for timer rounding, and the upper limit is
    // loose for a busy machine.
    EXPECT_GE(clock.elapsed(), 195);
    EXPECT_LT(clock.elapsed(), 600);
}

TEST_F(WaitsTest, TheKeyPollTakesOneKeyAtATimeFromTheQueue) {
    PostKey(Qt::Key_Space, " ");
    PostKey(Qt::Key_X, "x");
    const std::optional<KeyEvent> space = toolkit.ReceiveNextKeyDown(0.001);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->character, u' ');
    EXPECT_EQ(space->keyCode, kSpaceBarKeyCode);
    const std::optional<KeyEvent> x = toolkit.ReceiveNextKeyDown(0.001);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->character, u'x');
    EXPECT_FALSE(toolkit.ReceiveNextKeyDown(0.001));
    // Taken keys reach no handler.
    QCoreApplication::processEvents();
    // A key merely looked at, not removed, would have been delivered to the window by the
    // processEvents() above.
    EXPECT_TRUE(keys.events.empty());
}

TEST_F(WaitsTest, TheKeyPollWaitsAtMostItsTimeAndDropsClicks) {
    QWidget* solve = WidgetOf(main->FindControl({"ZELQ", 135}));
    // Press and release are both posted, so that together they would make a full click on the
    // control if the poll left them in the queue.
    QCoreApplication::postEvent(
        solve, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        solve, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(toolkit.ReceiveNextKeyDown(0.1));
    // The poll's time is in seconds: 0.1 is 100 ms, less 5 ms for rounding.
    EXPECT_GE(clock.elapsed(), 95);
    EXPECT_LT(clock.elapsed(), 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(commands.events.empty());
}

// The automation script's keys for playback: taken before a typed one, one per poll.
TEST_F(WaitsTest, AQueuedKeyIsTakenByTheNextPolls) {
    toolkit.QueueKeyDown({u'a', 0});
    toolkit.QueueKeyDown({u' ', kSpaceBarKeyCode});
    PostKey(Qt::Key_X, "x");
    // The polls give a, the space bar, then the typed x, which waits in Qt's queue through the
    // first two; the fourth finds nothing.
    EXPECT_EQ(toolkit.ReceiveNextKeyDown(0.001)->character, u'a');
    EXPECT_EQ(toolkit.ReceiveNextKeyDown(0.001)->keyCode, kSpaceBarKeyCode);
    EXPECT_EQ(toolkit.ReceiveNextKeyDown(0.001)->character, u'x');
    EXPECT_FALSE(toolkit.ReceiveNextKeyDown(0.001));
    QCoreApplication::processEvents();
    EXPECT_TRUE(keys.events.empty());
}

}  // namespace
}  // namespace discant::qt_testing
