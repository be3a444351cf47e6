#pragma once

// The waits that block a handler while the event loop must go on painting: a delay in ticks, a
// poll for one key-down, and the tasks posted to run later. While a handler waits, posted tasks
// wait too, so none runs in the middle of another command.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include <QObject>

#include "view/toolkit.h"

namespace discant {

class EventPump {
  public:
    void Post(std::function<void()> task);
    // Blocks for ticks / 60 s; windows repaint, user input waits until afterwards.
    void Delay(std::uint32_t ticks);
    // Handles what is queued and waits at most `seconds` for one key press, which it takes; mouse
    // clicks and shortcuts meanwhile are dropped.
    std::optional<KeyEvent> ReceiveNextKeyDown(double seconds);
    // A key for the next polls to take before any typed one.
    void QueueKeyDown(KeyEvent key) { keys_.push_back(key); }

  private:
    class Waiting;
    void Schedule();
    void RunNext();

    std::deque<std::function<void()>> tasks_;
    // Keys that came in the same pass as the one taken: the next polls take them in turn.
    std::deque<KeyEvent> keys_;
    int waiting_ = 0;
    bool scheduled_ = false;
    QObject context_;
};

}  // namespace discant
