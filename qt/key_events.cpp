/*
 * Translates four special keys by key code, whatever their text, and other keys by the text they
 * type.
 */
#include "qt/key_events.h"

#include <QKeyEvent>

namespace discant {

std::optional<KeyEvent> ToKeyEvent(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Backspace:
            return KeyDownOf(8);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return KeyDownOf(13);
        case Qt::Key_Escape:
            return KeyDownOf(27);
        case Qt::Key_Space:
            return KeyDownOf(u' ');
        default:
            break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    // A character beyond 16 bits is cut to its first half: U+1D11E gives 0xD834.
    return KeyDownOf(text.at(0).unicode());
}

}  // namespace discant
