#include "qt/key_events.h"

#include <QKeyEvent>

namespace discant {

std::optional<KeyEvent> ToKeyEvent(const QKeyEvent& event) {
    // The key codes are those of the keyboards the program was first written for; only the
    // space bar's is read, the others keep the events alike whoever makes them.
    switch (event.key()) {
        case Qt::Key_Backspace:
            return KeyEvent{8, 51};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return KeyEvent{13, 36};
        case Qt::Key_Escape:
            return KeyEvent{27, 53};
        case Qt::Key_Space:
            return KeyEvent{u' ', kSpaceBarKeyCode};
        default:
            break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    return KeyEvent{text.at(0).unicode(), 0};
}

}  // namespace discant
