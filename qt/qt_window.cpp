/*
 * Wraps a widget tree loaded from a definition as a window or a drawer: it finds the controls,
 * routes their commands and the keys left over by edit fields, and looks after drawing, showing
 * and closing. AttachAsDrawer turns a window into a drawer by moving its widget into a panel
 * beside the parent's central widget; from then on Show, Hide and IsVisible go by the drawer's
 * open state. An event filter on the top widget catches keys, closing and activation, and keeps
 * the toolkit's window order and its decision to quit up to date.
 */
#include "qt/qt_window.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "qt/canvas_widget.h"
#include "qt/key_events.h"
#include "qt/qt_toolkit.h"

namespace discant {

namespace {

// A score longer than the window scrolls: the canvas stands in a scroll area, without a frame,
// in its place in the layout.
void ScrollOver(CanvasWidget& canvas) {
    QWidget* parent = canvas.parentWidget();
    QLayout* layout = parent != nullptr ? parent->layout() : nullptr;
    // Without a layout around it the canvas has no place to swap, so it stays where it is.
    if (layout == nullptr) return;
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The layout now deals with the area instead of the canvas, so the area takes over the
    // canvas's size rules.
    area->setSizePolicy(canvas.sizePolicy());
    area->setMinimumSize(canvas.minimumSize());
    // replaceWidget hands back the old layout item, which is ours to delete; the canvas itself
    // lives on. The swap comes before setWidget, because setWidget gives the canvas a new parent
    // and so takes it out of this layout.
    delete layout->replaceWidget(&canvas, area);
    area->setWidget(&canvas);
}

}  // namespace

// An event filter has to be a QObject, so this small one passes events on to Filter. The window
// owns it, and Qt drops a destroyed filter, so a widget still waiting for its deletion no longer
// calls into the window.
class QtWindow::Events : public QObject {
  public:
    explicit Events(QtWindow& window) : window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        return window_.Filter(watched, event);
    }

  private:
    QtWindow& window_;
};

// The widget must not be null, as it is searched at once. It leaves its unique_ptr because a Qt
// parent may own it later, when it is attached as a drawer; the destructor disposes of it through
// deleteLater.
QtWindow::QtWindow(QtToolkit& toolkit, std::string definitionName, std::unique_ptr<QWidget> widget)
    : toolkit_(toolkit),
      name_(std::move(definitionName)),
      widget_(widget.release()),
      canvasWidget_(widget_->findChild<CanvasWidget*>()),
      canvas_(canvasWidget_),
      events_(std::make_unique<Events>(*this)) {
    // Only edit fields take the keyboard from a click, so the space bar and the other keys reach
    // the window's handlers after a button was pressed.
    for (auto* button : widget_->findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::TabFocus);
    for (auto* popUp : widget_->findChildren<QComboBox*>()) popUp->setFocusPolicy(Qt::TabFocus);
    for (auto* slider : widget_->findChildren<QAbstractSlider*>())
        slider->setFocusPolicy(Qt::TabFocus);
    // Every window has a fixed size, which grows when the drawer opens; but a window whose
    // canvas scales ("scales" in its definition) may be resized and maximised.
    if (canvasWidget_ != nullptr && canvasWidget_->property("scales").toBool()) {
        canvasWidget_->MakeScalable();
        ScrollOver(*canvasWidget_);
    } else if (widget_->layout() != nullptr) {
        widget_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    widget_->installEventFilter(events_.get());
    FindControls();
    // Registered last, so that the toolkit's list holds windows whose controls and filter are in
    // place.
    toolkit_.Register(*this);
}

QtWindow::~QtWindow() {
    // Out of the list first, so that Front cannot return this window while it is being taken down.
    toolkit_.Unregister(*this);
    controls_.clear();
    if (widget_ != nullptr) {
        widget_->hide();
        // Later: this may run inside a signal of one of its own widgets.
        widget_->deleteLater();
    }
    // An open drawer's panel goes with it, unless another drawer was attached there since.
    if (drawerHost_ != nullptr) {
        const QLayout* panel =
            drawerHost_->findChild<QFrame*>(QStringLiteral("drawerPanel"))->layout();
        // deleteLater has not run yet, so this widget still counts: 1 means it was alone in the
        // panel, 2 that another drawer stands there too.
        if (panel->count() <= 1) drawerHost_->hide();
    }
}

void QtWindow::FindControls() {
    QList<QWidget*> widgets = widget_->findChildren<QWidget*>();
    // findChildren leaves out the widget it starts from, which may be a control as well.
    widgets.prepend(widget_);
    for (QWidget* widget : widgets) {
        const std::optional<FourCC> signature =
            FourCC::Padded(widget->property("sig").toString().toStdString());
        const QVariant number = widget->property("num");
        // A control needs both a "sig" that FourCC::Padded accepts and a "num"; other widgets are
        // passed over. The command is optional.
        if (!signature || !number.isValid()) continue;
        const ControlID id{*signature, number.toInt()};
        std::optional<FourCC> command;
        if (const QVariant text = widget->property("command"); text.isValid())
            command = FourCC::Padded(text.toString().toStdString());
        Adopt(widget, id, command);
    }
}

void QtWindow::Adopt(QWidget* widget, ControlID id, std::optional<FourCC> command) {
    // The last widget with a given id wins, as the assignment destroys the earlier control. Its
    // commands start at this window's handlers, whichever window is in front.
    controls_[id] =
        std::make_unique<QtControl>(widget, id, command, [this](const CommandEvent& event) {
            return RouteCommand(&handlers_, toolkit_.ApplicationHandlers(), event);
        });
}

Control* QtWindow::AddCheckBox(ControlID group, ControlID id, FourCC command) {
    auto* box = dynamic_cast<QtControl*>(FindControl(group));
    auto* groupBox = box != nullptr ? qobject_cast<QGroupBox*>(box->Widget()) : nullptr;
    // Nothing is added when the group is not known here, is not a group box or has no layout to
    // put the box in.
    if (groupBox == nullptr || groupBox->layout() == nullptr) return nullptr;
    auto* check = new QCheckBox(groupBox);
    check->setFocusPolicy(Qt::TabFocus);
    // Found like the definition's own controls.
    check->setProperty("sig", QString::fromStdString(id.signature.String()));
    check->setProperty("num", id.id);
    check->setProperty("command", QString::fromStdString(command.String()));
    groupBox->layout()->addWidget(check);
    // The constructor's search for controls is over by now, so the new box has to be entered by
    // hand.
    Adopt(check, id, command);
    return FindControl(id);
}

void QtWindow::Show() {
    // A window closed for good does not come back; one that hides on closing does, as closed_
    // stays false for it.
    if (closed_ || widget_ == nullptr) return;
    if (IsDrawer()) {
        SetDrawerOpen(true);
        return;
    }
    if (widget_->isVisible()) return;
    // Has to come before show and BringToFront: it centres this window over the one still in
    // front, and puts the menu bar in before the window appears.
    toolkit_.PrepareToShow(*this);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
    // Done here as well as on activation, so that Front is right at once, without waiting for the
    // window system.
    toolkit_.BringToFront(*this);
}

void QtWindow::Hide() {
    if (widget_ == nullptr) return;
    if (IsDrawer()) {
        SetDrawerOpen(false);
        return;
    }
    widget_->hide();
}

void QtWindow::Select() {
    if (!IsTopLevel() || !IsVisible()) return;
    widget_->raise();
    widget_->activateWindow();
    toolkit_.BringToFront(*this);
}

bool QtWindow::IsVisible() const {
    if (widget_ == nullptr || closed_) return false;
    // An open drawer counts as visible only while the window that holds it is on screen.
    if (IsDrawer()) return drawerOpen_ && drawerHost_->window()->isVisible();
    return widget_->isVisible();
}

Rect QtWindow::ContentBounds() const {
    QSize size;
    // The canvas's size is preferred, then that of the central widget, which leaves out the menu
    // bar, and last that of the whole widget.
    if (canvasWidget_ != nullptr) {
        size = canvasWidget_->PointSize();
    } else if (auto* main = qobject_cast<QMainWindow*>(widget_); main && main->centralWidget()) {
        size = main->centralWidget()->size();
    } else if (widget_ != nullptr) {
        size = widget_->size();
    }
    return Rect{0, 0, double(size.width()), double(size.height())};
}

Control* QtWindow::FindControl(ControlID id) {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second.get();
}

void QtWindow::ClearKeyboardFocus() {
    if (widget_ == nullptr) return;
    // For a window in the background, focusWidget names the child that would get the keyboard on
    // its next activation, so this works there too.
    if (QWidget* focus = widget_->focusWidget()) focus->clearFocus();
}

void QtWindow::InstallCommandHandler(CommandHandler handler) {
    handlers_.commandHandlers.push_back(std::move(handler));
}

void QtWindow::InstallSurfaceClickHandler(std::function<void(const SurfaceClick&)> handler) {
    if (!canvasWidget_) return;
    // There is one slot for clicks, so a new handler replaces the earlier one, while command and
    // key handlers add up.
    canvasWidget_->pressed = [handler = std::move(handler)](QPointF at,
                                                            Qt::KeyboardModifiers modifiers) {
        handler({{at.x(), at.y()},
                 modifiers.testFlag(Qt::ShiftModifier),
                 modifiers.testFlag(Qt::AltModifier)});
    };
}

void QtWindow::InstallKeyHandler(KeyHandler handler) {
    handlers_.keyHandlers.push_back(std::move(handler));
}

Canvas& QtWindow::BeginDrawing() {
    canvas_.Reset();
    return canvas_;
}

void QtWindow::EndDrawing() {
    // update asks for a repaint that Qt does later from the event loop, so several drawings in a
    // row may end in a single one.
    if (canvasWidget_ != nullptr) canvasWidget_->update();
}

void QtWindow::SetZoom(double zoom) {
    if (canvasWidget_ != nullptr) canvasWidget_->SetZoom(zoom);
}

void QtWindow::SetDrawingSize(double width, double height) {
    // Rounded up, so that the last part of a point is not cut off: 100.2 by 50 becomes 101 by 50.
    if (canvasWidget_ != nullptr)
        canvasWidget_->SetDrawingSize(QSize(int(std::ceil(width)), int(std::ceil(height))));
}

double QtWindow::Zoom() const {
    // 1 without a canvas or with one that does not scale, whatever SetZoom was given.
    return canvasWidget_ != nullptr && canvasWidget_->Scalable() ? canvasWidget_->Zoom() : 1;
}

void QtWindow::SetTitle(std::string_view title) {
    if (widget_ != nullptr)
        widget_->setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
}

std::optional<std::vector<std::uint8_t>> QtWindow::Screenshot() {
    QImage image;
    QSize points;
    if (canvasWidget_ != nullptr) {
        image = canvasWidget_->ActualSize();
        points = canvasWidget_->PointSize();
    } else if (widget_ != nullptr) {
        image = widget_->grab().toImage();
        points = widget_->size();
    }
    if (image.isNull()) return std::nullopt;
    // On a display with two pixels to the point, a widget of 400 by 300 is grabbed as 800 by 600.
    // It is brought back to 400 by 300, so the size of the picture does not depend on the display.
    if (image.size() != points)
        image = image.scaled(points, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    return std::vector<std::uint8_t>(png.begin(), png.end());
}

void QtWindow::SetMenuBar(QMenuBar* bar) {
    // The bar is taken over in each case: by the main window, by the widget as its parent, or by
    // deletion when there is no place for it. In that last case hasMenuBar_ stays as it was.
    if (auto* main = qobject_cast<QMainWindow*>(widget_)) {
        main->setMenuBar(bar);
    } else if (widget_ != nullptr && widget_->layout() != nullptr) {
        bar->setParent(widget_);
        widget_->layout()->setMenuBar(bar);
        // A layout sizes its window without the bar's width: keep every menu title in view.
        if (auto* column = qobject_cast<QVBoxLayout*>(widget_->layout()))
            column->addStrut(bar->sizeHint().width());
    } else {
        delete bar;
        return;
    }
    hasMenuBar_ = true;
}

QWidget* QtWindow::DrawerHost() {
    auto* main = qobject_cast<QMainWindow*>(widget_);
    if (main == nullptr) return nullptr;
    // Built at the first request and kept, so several drawers of one window share a panel.
    if (ownDrawerHost_ != nullptr) return ownDrawerHost_;
    // The central widget and the drawer side by side; the drawer's frame starts hidden.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Taken out and not just replaced, because setCentralWidget deletes the widget that was there
    // before.
    row->addWidget(main->takeCentralWidget(), 0, Qt::AlignTop);
    ownDrawerHost_ = new QWidget(content);
    auto* column = new QVBoxLayout(ownDrawerHost_);
    // SetDrawerOffsets may change the top and bottom.
    column->setContentsMargins(0, 6, 6, 6);
    auto* panel = new QFrame(ownDrawerHost_);
    // AttachAsDrawer and ~QtWindow find the panel by this name, so it must stay the same in all
    // three places.
    panel->setObjectName(QStringLiteral("drawerPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    // darker(106) divides the brightness by 1.06, which sets the drawer off slightly from the
    // window.
    palette.setColor(QPalette::Window, palette.color(QPalette::Window).darker(106));
    panel->setPalette(palette);
    // The drawer's own layout gives the margins.
    (new QVBoxLayout(panel))->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panel);
    row->addWidget(ownDrawerHost_);
    ownDrawerHost_->hide();
    main->setCentralWidget(content);
    return ownDrawerHost_;
}

void QtWindow::AttachAsDrawer(QtWindow& parent) {
    QWidget* host = parent.DrawerHost();
    if (host == nullptr || widget_ == nullptr) return;
    auto* panel = host->findChild<QFrame*>(QStringLiteral("drawerPanel"));
    widget_->setParent(panel);
    panel->layout()->addWidget(widget_);
    // setParent hides a widget, so it is shown again; from here on the host's visibility decides
    // whether the drawer is seen.
    widget_->show();
    drawerHost_ = host;
    // SetDrawerOpen notes the state even before there is a host, so a drawer opened too early
    // appears now.
    host->setVisible(drawerOpen_);
}

void QtWindow::SetDrawerOffsets(double leading, double trailing) {
    // The margins belong to the host, so offsets given before the drawer is attached have no
    // effect.
    if (drawerHost_ == nullptr) return;
    // Along a side drawer's edge, leading is the top and trailing the bottom; -1 keeps one.
    QMargins margins = drawerHost_->layout()->contentsMargins();
    // With margins of 6, the offsets -1 and 20 leave the top at 6 and set the bottom to 20.
    if (leading >= 0) margins.setTop(int(leading));
    if (trailing >= 0) margins.setBottom(int(trailing));
    drawerHost_->layout()->setContentsMargins(margins);
}

void QtWindow::SetDrawerOpen(bool open) {
    drawerOpen_ = open;
    if (drawerHost_ == nullptr) return;
    drawerHost_->setVisible(open);
    // A window that may be resized does not follow its content by itself: it grows to take the
    // drawer in and shrinks back, unless it fills the screen.
    QWidget* top = drawerHost_->window();
    if (top == nullptr || top->isMaximized() || top->isFullScreen()) return;
    // Works the layout out now and not at the next event, so that adjustSize measures the window
    // with the drawer's new state.
    if (top->layout() != nullptr) top->layout()->activate();
    top->adjustSize();
}

bool QtWindow::Filter(QObject* watched, QEvent* event) {
    // A window attached as a drawer has its keys and close box through its parent.
    if (watched != widget_ || !widget_->isWindow()) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Here only keys that no edit field took.
            const std::optional<KeyEvent> key = ToKeyEvent(*static_cast<QKeyEvent*>(event));
            if (!key) return false;
            // A result other than eventNotHandledErr, even another error, counts as handled and
            // keeps the key from the widget.
            return RouteKey(&handlers_, toolkit_.ApplicationHandlers(), *key) != eventNotHandledErr;
        }
        case QEvent::Close:
            if (!toolkit_.MayClose(*this)) {
                // Ignoring the event keeps the window open, and returning true keeps it from the
                // widget, whose own handler would accept it again.
                event->ignore();
                return true;
            }
            // Set before the toolkit is told, so the window no longer counts as visible although
            // Qt hides it only after this filter returns false.
            if (!hidesOnClose_) closed_ = true;
            toolkit_.ClosedByUser(*this);
            return false;
        case QEvent::WindowActivate:
            // Covers windows the user brings up by a click or a window switch, which do not come
            // through Show or Select.
            toolkit_.BringToFront(*this);
            return false;
        default:
            return false;
    }
}

}  // namespace discant
