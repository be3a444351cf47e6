#pragma once

// A fresh QtToolkit with the menu bar set, windows made from resources/, and handlers that log
// what reaches them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "qt/qt_toolkit.h"
#include "qt/qt_window.h"

namespace discant::qt_testing {

// Every command or key a handler was offered, and the status it answers.
template <typename Event>
struct Log {
    std::vector<Event> events;
    OSStatus answer = eventNotHandledErr;
    auto Handler() {
        return [this](const Event& event) {
            events.push_back(event);
            return answer;
        };
    }
};
using CommandLog = Log<CommandEvent>;
using KeyLog = Log<KeyEvent>;

class ToolkitTest : public ::testing::Test {
  protected:
    ToolkitTest() { EXPECT_EQ(toolkit.SetMenuBarFromNib("MenuBar"), noErr); }

    // A new window from its definition; its handlers and the application's log into the logs.
    std::shared_ptr<Window> Make(const std::string& name) {
        std::shared_ptr<Window> window;
        EXPECT_EQ(toolkit.CreateWindowFromNib(name, window), noErr) << name;
        return window;
    }
    static QWidget* WidgetOf(Window& window) { return static_cast<QtWindow&>(window).Widget(); }
    static QWidget* WidgetOf(Control* control) {
        return static_cast<QtControl*>(control)->Widget();
    }

    QtToolkit toolkit;
};

}  // namespace discant::qt_testing
