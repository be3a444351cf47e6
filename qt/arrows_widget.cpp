/*
 * Stacks two auto-repeating tool buttons without gaps in a column of fixed size, and turns each
 * `pressed` of either button into one Stepped signal with that arrow's part code.
 */
#include "qt/arrows_widget.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "view/toolkit.h"

namespace discant {

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A held arrow steps at once, again after 400 ms and then every 120 ms: at about 0, 400, 520
    // and 640 ms.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(120);
    button->setFixedSize(22, 14);
    // Tab reaches the arrow, but a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

ArrowsWidget::ArrowsWidget(QWidget* parent)
    : QWidget(parent), up_(MakeArrow(this, Qt::UpArrow)), down_(MakeArrow(this, Qt::DownArrow)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `pressed` comes at once and again at every repeat; `clicked` would also come on release.
    connect(up_, &QToolButton::pressed, this, [this] { Q_EMIT Stepped(kControlUpButtonPart); });
    connect(down_, &QToolButton::pressed, this, [this] { Q_EMIT Stepped(kControlDownButtonPart); });
}

}  // namespace discant
