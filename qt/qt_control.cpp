#include "qt/qt_control.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include "qt/arrows_widget.h"

namespace discant {

namespace {

// What a scroll bar's action stands for: an arrow, a page, or else a move of the thumb.
std::int16_t ScrollBarPart(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return kControlUpButtonPart;
        case QAbstractSlider::SliderSingleStepAdd:
            return kControlDownButtonPart;
        case QAbstractSlider::SliderPageStepSub:
            return kControlPageUpPart;
        case QAbstractSlider::SliderPageStepAdd:
            return kControlPageDownPart;
        default:
            return kControlIndicatorPart;
    }
}

// Lets the window's Undo and Redo shortcuts through an edit field that has nothing of its own to
// undo or redo (the note field is emptied after each note), so they act on the piece.
class EditKeysFilter final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field == nullptr || event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo) && !field->isUndoAvailable();
        const bool redo = key->matches(QKeySequence::Redo) && !field->isRedoAvailable();
        if (!undo && !redo) return false;
        event->ignore();
        return true;
    }
};

QString FromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

QtControl::QtControl(QWidget* widget, ControlID id, std::optional<FourCC> command,
                     CommandSender send)
    : widget_(widget), id_(id), command_(command), send_(std::move(send)) {
    Connect();
}

void QtControl::Connect() {
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) {
        // `clicked` comes from a person (or Click()), never from SetValue.
        QObject::connect(button, &QAbstractButton::clicked, &connections_,
                         [this] { SendCommand(); });
    } else if (auto* popUp = qobject_cast<QComboBox*>(widget_)) {
        QObject::connect(popUp, &QComboBox::activated, &connections_, [this] { SendCommand(); });
    } else if (auto* field = qobject_cast<QLineEdit*>(widget_)) {
        QObject::connect(field, &QLineEdit::returnPressed, &connections_,
                         [this] { SendCommand(); });
        field->installEventFilter(new EditKeysFilter(field));
        // Any change of the text, typed or set, calls the action procedure, which may show
        // what the text stands for.
        QObject::connect(field, &QLineEdit::textChanged, &connections_,
                         [this] { Track(kControlIndicatorPart); });
        // A number field ("lowest" and "highest" in its definition) takes only digits in range.
        const QVariant lowest = field->property("lowest"), highest = field->property("highest");
        if (lowest.isValid() && highest.isValid())
            field->setValidator(new QIntValidator(lowest.toInt(), highest.toInt(), field));
    } else if (auto* bar = qobject_cast<QScrollBar*>(widget_)) {
        QObject::connect(bar, &QScrollBar::actionTriggered, &connections_,
                         [this](int action) { OnScrollBarAction(action); });
    } else if (auto* arrows = qobject_cast<ArrowsWidget*>(widget_)) {
        QObject::connect(arrows, &ArrowsWidget::Stepped, &connections_,
                         [this](std::int16_t part) { Track(part); });
    } else if (auto* pane = qobject_cast<QPlainTextEdit*>(widget_)) {
        // A person's click or arrow key onto another line chooses it; the program's own moves
        // of the cursor (a new text, SetValue) choose nothing.
        QObject::connect(pane, &QPlainTextEdit::cursorPositionChanged, &connections_, [this, pane] {
            const int line = pane->textCursor().blockNumber() + 1;
            if (movingCursor_ || line == value_) return;
            ShowChosenLine(line);
            SendCommand();
        });
    }
}

void QtControl::ShowChosenLine(int line) {
    auto* pane = qobject_cast<QPlainTextEdit*>(widget_);
    if (pane == nullptr) return;
    // A line outside the pane's is none: looked at before `line - 1`, which overflows at the
    // lowest int a script may give.
    if (line < 1 || line > pane->document()->blockCount()) line = 0;
    value_ = line;
    QList<QTextEdit::ExtraSelection> marked;
    if (const QTextBlock block = pane->document()->findBlockByNumber(line - 1);
        line >= 1 && block.isValid()) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(block);
        selection.format.setBackground(pane->palette().color(QPalette::Highlight).lighter(160));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        marked.append(selection);
    }
    pane->setExtraSelections(marked);
}

// Puts the pane's cursor at the start of `line` (from 1), or after the last line for 0, without
// its being taken for a person's choice.
void QtControl::MoveCursorToLine(int line) {
    auto* pane = qobject_cast<QPlainTextEdit*>(widget_);
    if (pane == nullptr) return;
    if (line < 1 || line > pane->document()->blockCount()) line = 0;
    const QTextBlock block = pane->document()->findBlockByNumber(line - 1);
    QTextCursor cursor(pane->document());
    if (line >= 1 && block.isValid()) {
        cursor.setPosition(block.position());
    } else {
        cursor.movePosition(QTextCursor::End);
    }
    movingCursor_ = true;
    pane->setTextCursor(cursor);
    movingCursor_ = false;
    ShowChosenLine(line >= 1 && block.isValid() ? line : 0);
}

void QtControl::SendCommand() {
    if (command_ && send_) send_(CommandEvent{*command_, this, 0, 0});
}

// The bar has moved its slider for the action but not yet its value. For the arrows and the page
// parts the action procedure decides the step, so the slider goes back to the value first; for
// a drag the value follows the slider before the procedure is called.
void QtControl::OnScrollBarAction(int action) {
    auto* bar = qobject_cast<QScrollBar*>(widget_);
    if (bar == nullptr || !action_) return;
    const std::int16_t part = ScrollBarPart(action);
    if (part == kControlIndicatorPart) {
        bar->setValue(bar->sliderPosition());
    } else {
        bar->setSliderPosition(bar->value());
    }
    Track(part);
}

std::int32_t QtControl::Value() const {
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) return button->isChecked() ? 1 : 0;
    if (auto* popUp = qobject_cast<QComboBox*>(widget_)) return popUp->currentIndex() + 1;
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget_)) return slider->value();
    return value_;
}

void QtControl::SetValue(std::int32_t value) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) {
        if (button->isCheckable()) button->setChecked(value != 0);
    } else if (auto* popUp = qobject_cast<QComboBox*>(widget_)) {
        popUp->setCurrentIndex(std::clamp(value, 1, std::max(1, int(popUp->count()))) - 1);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget_)) {
        slider->setValue(value);
    } else if (qobject_cast<QPlainTextEdit*>(widget_) != nullptr) {
        MoveCursorToLine(value);
    } else {
        value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    }
}

std::int32_t QtControl::Minimum() const {
    if (qobject_cast<QComboBox*>(widget_) != nullptr) return 1;
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget_)) return slider->minimum();
    if (qobject_cast<QAbstractButton*>(widget_) != nullptr) return 0;
    return minimum_;
}

void QtControl::SetMinimum(std::int32_t value) {
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget_)) {
        slider->setMinimum(value);
    } else {
        minimum_ = value;
    }
}

std::int32_t QtControl::Maximum() const {
    if (auto* popUp = qobject_cast<QComboBox*>(widget_)) return popUp->count();
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget_)) return slider->maximum();
    if (qobject_cast<QAbstractButton*>(widget_) != nullptr) return 1;
    return maximum_;
}

void QtControl::SetMaximum(std::int32_t value) {
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget_)) {
        slider->setMaximum(value);
    } else {
        maximum_ = value;
    }
}

void QtControl::SetViewSize(std::int32_t size) {
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget_)) slider->setPageStep(size);
}

std::string QtControl::Text() const {
    if (auto* field = qobject_cast<QLineEdit*>(widget_)) return field->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget_)) return label->text().toStdString();
    if (auto* pane = qobject_cast<QPlainTextEdit*>(widget_))
        return pane->toPlainText().toStdString();
    return {};
}

void QtControl::SetText(std::string_view text) {
    if (auto* field = qobject_cast<QLineEdit*>(widget_)) field->setText(FromStd(text));
    if (auto* label = qobject_cast<QLabel*>(widget_)) label->setText(FromStd(text));
    if (auto* pane = qobject_cast<QPlainTextEdit*>(widget_)) {
        movingCursor_ = true;
        pane->setPlainText(FromStd(text));
        movingCursor_ = false;
        // No line is chosen in a new text; the cursor waits after its end, so that a click on
        // any line is a move.
        MoveCursorToLine(0);
        // The text is read from its first line, its summary, whatever the cursor's place.
        pane->verticalScrollBar()->setValue(0);
    }
}

std::string QtControl::Title() const {
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) return button->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(widget_)) return group->title().toStdString();
    return {};
}

void QtControl::SetTitle(std::string_view title) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) {
        button->setText(FromStd(title));
    } else if (auto* group = qobject_cast<QGroupBox*>(widget_)) {
        group->setTitle(FromStd(title));
    }
}

std::string QtControl::HelpText() const {
    return widget_->toolTip().toStdString();
}

void QtControl::SetItems(std::span<const std::string_view> items) {
    auto* popUp = qobject_cast<QComboBox*>(widget_);
    if (popUp == nullptr) return;
    const QSignalBlocker quiet(popUp);
    popUp->clear();
    for (std::string_view item : items) popUp->addItem(FromStd(item));
}

void QtControl::SetHelpText(std::string_view text) {
    widget_->setToolTip(FromStd(text));
}

void QtControl::SetShown(bool shown) {
    widget_->setHidden(!shown);
}

bool QtControl::IsShown() const {
    return !widget_->isHidden();
}

void QtControl::Click() {
    if (auto* button = qobject_cast<QAbstractButton*>(widget_)) button->click();
}

void QtControl::Choose(std::int32_t value) {
    if (auto* bar = qobject_cast<QAbstractSlider*>(widget_)) {
        bar->setValue(value);
        Track(kControlIndicatorPart);
        return;
    }
    SetValue(value);
    SendCommand();
}

void QtControl::Track(std::int16_t part) {
    if (action_) action_(*this, part);
}

}  // namespace discant
