/*
 * Runs posted tasks one at a time from zero-length timers, and offers two waits that block their
 * caller while events are still processed. Each wait holds a Waiting object; while its count is
 * above zero neither Schedule nor RunNext starts a task, and the last one destroyed sets the queue
 * going again.
 */
#include "qt/event_pump.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include "qt/key_events.h"

namespace discant {

namespace {

// During a key poll: takes key presses, drops the other input that would start a command.
class KeyGrabber : public QObject {
  public:
    KeyGrabber(std::deque<KeyEvent>& keys, std::function<void()> gotKey)
        : keys_(keys), gotKey_(std::move(gotKey)) {
        // Installed on the application, the filter sees events before the widgets they are meant
        // for.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~KeyGrabber() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                if (const std::optional<KeyEvent> key =
                        ToKeyEvent(*static_cast<QKeyEvent*>(event))) {
                    keys_.push_back(*key);
                    gotKey_();
                }
                // Swallowed even when the key types nothing, such as Shift; the poll then simply
                // goes on.
                return true;
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                return true;
            default:
                return false;
        }
    }

  private:
    std::deque<KeyEvent>& keys_;
    std::function<void()> gotKey_;
};

}  // namespace

// Holds posted tasks back while a handler waits.
class EventPump::Waiting {
  public:
    explicit Waiting(EventPump& pump) : pump_(pump) { ++pump_.waiting_; }
    ~Waiting() {
        // Waits can nest, so only the end of the outermost one restarts the tasks.
        if (--pump_.waiting_ == 0) pump_.Schedule();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

  private:
    EventPump& pump_;
};

void EventPump::Post(std::function<void()> task) {
    tasks_.push_back(std::move(task));
    Schedule();
}

void EventPump::Schedule() {
    // scheduled_ allows one pending timer at a time, however many tasks are posted.
    if (scheduled_ || waiting_ > 0 || tasks_.empty()) return;
    scheduled_ = true;
    QTimer::singleShot(0, &context_, [this] {
        scheduled_ = false;
        RunNext();
    });
}

// One task per turn of the loop, so events queued meanwhile are handled in between.
void EventPump::RunNext() {
    // Tested again because a wait may have begun after the timer was set. The task stays queued,
    // and the end of the wait schedules it anew.
    if (waiting_ > 0 || tasks_.empty()) return;
    // Taken off the queue before it runs, since the task may itself post or wait.
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    Schedule();
    task();
}

// Widened to 64 bits before multiplying, which 32 bits could not hold beyond about 4.29 million
// ticks. 90 ticks give 1500 ms.
void EventPump::Delay(std::uint32_t ticks) {
    const Waiting waiting(*this);
    QEventLoop loop;
    // A timer takes at most INT_MAX ms (24 days), more than any note lasts.
    const std::int64_t ms = std::min<std::int64_t>(std::int64_t(ticks) * 1000 / 60, INT_MAX);
    QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::optional<KeyEvent> EventPump::ReceiveNextKeyDown(double seconds) {
    const Waiting waiting(*this);
    if (keys_.empty()) {
        QEventLoop loop;
        const KeyGrabber grabber(keys_, [&loop] { loop.quit(); });
        // Picks up keys already queued, even with `seconds` at 0. A quit() during this pass comes
        // before exec() and would not end it, hence the second look at keys_ before the loop
        // starts.
        QCoreApplication::processEvents();
        if (keys_.empty() && seconds > 0) {
            QTimer::singleShot(std::chrono::milliseconds(std::llround(seconds * 1000)),
                               Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    if (keys_.empty()) return std::nullopt;
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace discant
