/*
 * Runs the application side of the program on Qt: it loads windows and menus from .ui files, keeps
 * a list of the living windows, and passes commands and keys to their handlers. Windows enter the
 * list through Register and move to its head through BringToFront; Front picks the first visible
 * top-level one as the default target of events. The menus are held apart from the windows, which
 * get bars made from them when the menus are loaded or when a window is about to be shown.
 */
#include "qt/qt_toolkit.h"

#include <algorithm>
#include <limits>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include "qt/file_dialogs.h"
#include "qt/picture_file.h"
#include "qt/qt_window.h"
#include "qt/quiet_icon_style.h"
#include "qt/resource_paths.h"
#include "qt/score_fonts.h"
#include "qt/shared_menus.h"
#include "qt/ui_loader.h"

namespace discant {

namespace {

QString FromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The definition that holds the menu bar, with the main window.
const QString kMainWindow = QStringLiteral("MainWindow");

// Gives null for a null pointer and for a Window of another class, so callers test the result
// before they use it.
QtWindow* AsQt(Window* window) {
    return dynamic_cast<QtWindow*>(window);
}

// Inside the screen the window is on, as far as it fits.
QPoint KeptOnScreen(QPoint topLeft, QSize size, const QScreen* screen) {
    if (screen == nullptr) return topLeft;
    const QRect area = screen->availableGeometry();
    // The right and bottom limits are applied first and the left and top ones last, so a window
    // larger than the screen keeps its top left corner in view. On an area from 0 to 1919 with a
    // width of 400, x = 1700 becomes 1519 and x = -50 becomes 0.
    return {std::max(area.left(), std::min(topLeft.x(), area.right() - size.width())),
            std::max(area.top(), std::min(topLeft.y(), area.bottom() - size.height()))};
}

}  // namespace

QtToolkit::QtToolkit() {
    // Closing windows ends the program only through ClosedByUser.
    QApplication::setQuitOnLastWindowClosed(false);
    // The new style is built from the name of the current one and not from the object, because
    // setStyle deletes the style it replaces. The application then owns the new one.
    QApplication::setStyle(new QuietIconStyle(QApplication::style()->name()));
    MusicFontFamily();
}

QtToolkit::~QtToolkit() {
    // Dropped while the window list and the application's handlers still exist, since the menus
    // hold a callback into this object.
    menus_.reset();
    // Windows are deleted later (see ~QtWindow); do it now, while Qt is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

OSStatus QtToolkit::SetMenuBarFromNib(std::string_view name) {
    // The file read is that of kMainWindow, whatever name holds; name goes to SharedMenus::Take
    // with the menus that were moved into owner.
    const QString path = FindFileIn(ResourceFolders(), kMainWindow + QStringLiteral(".ui"));
    unusedMainWindow_ = path.isEmpty() ? nullptr : LoadInterface(path);
    auto owner = std::make_unique<QWidget>();
    if (unusedMainWindow_) MoveOwnMenus(*unusedMainWindow_, *owner);
    menus_ = SharedMenus::Take(std::move(owner), FromStd(name),
                               [this](const CommandEvent& event) { SendCommand(nullptr, event); });
    if (!menus_) return definitionNotFoundErr;
    // Windows shown before the menus were loaded get their bar here; a hidden one gets it later in
    // PrepareToShow.
    for (QtWindow* window : windows_) {
        if (window->IsTopLevel() && window->IsVisible() && !window->HasMenuBar())
            window->SetMenuBar(menus_->MakeBar());
    }
    return noErr;
}

OSStatus QtToolkit::CreateWindowFromNib(std::string_view name, std::shared_ptr<Window>& window) {
    std::unique_ptr<QWidget> widget;
    // The main window loaded with the menus is handed out once. Moving it out leaves the pointer
    // null, so a second request reads the file again.
    if (FromStd(name) == kMainWindow && unusedMainWindow_) {
        widget = std::move(unusedMainWindow_);
    } else {
        const QString path = FindFileIn(ResourceFolders(), FromStd(name) + QStringLiteral(".ui"));
        if (!path.isEmpty()) widget = LoadInterface(path);
    }
    if (!widget) return definitionNotFoundErr;
    RemoveOwnMenus(*widget);
    // The new window registers itself with this toolkit and keeps a reference to it, so the
    // toolkit must outlive it.
    window = std::make_shared<QtWindow>(*this, std::string(name), std::move(widget));
    return noErr;
}

QtWindow* QtToolkit::Front() const {
    const auto front = std::find_if(windows_.begin(), windows_.end(), [](const QtWindow* window) {
        return window->IsTopLevel() && window->IsVisible();
    });
    return front == windows_.end() ? nullptr : *front;
}

Window* QtToolkit::FrontWindow() {
    return Front();
}

void QtToolkit::SetDrawerParent(Window& drawer, Window& parent) {
    QtWindow* qtDrawer = AsQt(&drawer);
    QtWindow* qtParent = AsQt(&parent);
    if (qtDrawer != nullptr && qtParent != nullptr) qtDrawer->AttachAsDrawer(*qtParent);
}

void QtToolkit::SetDrawerOffsets(Window& drawer, double leading, double trailing) {
    if (QtWindow* qtDrawer = AsQt(&drawer)) qtDrawer->SetDrawerOffsets(leading, trailing);
}

void QtToolkit::ToggleDrawer(Window& drawer) {
    if (QtWindow* qtDrawer = AsQt(&drawer)) qtDrawer->SetDrawerOpen(!qtDrawer->IsDrawerOpen());
}

bool QtToolkit::IsDrawerOpen(const Window& drawer) const {
    const auto* qtDrawer = dynamic_cast<const QtWindow*>(&drawer);
    return qtDrawer != nullptr && qtDrawer->IsDrawerOpen();
}

void QtToolkit::CheckMenuItem(int menu, int item, bool checked) {
    QAction* action = menus_ ? menus_->Item(menu, item) : nullptr;
    if (action == nullptr) return;
    // Holds back the action's signals, so that a mark set from code is not taken for a choice by
    // the user.
    const QSignalBlocker blocker(action);
    // An item becomes checkable when it is first marked and stays so; clearing an item that was
    // not marked leaves it a plain one.
    if (checked) action->setCheckable(true);
    action->setChecked(checked);
}

std::map<std::string, bool> QtToolkit::MenuChecks() const {
    return menus_ ? menus_->Checks() : std::map<std::string, bool>{};
}

std::optional<std::pair<int, int>> QtToolkit::FindMenuItem(FourCC command) const {
    return menus_ ? menus_->Find(command) : std::nullopt;
}

void QtToolkit::EnableMenuCommand(FourCC command, bool enabled) {
    if (!menus_) return;
    if (const auto place = menus_->Find(command)) {
        if (QAction* action = menus_->Item(place->first, place->second))
            action->setEnabled(enabled);
    }
}

void QtToolkit::InstallApplicationCommandHandler(CommandHandler handler) {
    application_.commandHandlers.push_back(std::move(handler));
}

void QtToolkit::InstallApplicationKeyHandler(KeyHandler handler) {
    application_.keyHandlers.push_back(std::move(handler));
}

OSStatus QtToolkit::SendCommand(Window* target, const CommandEvent& event) {
    // With no target the front window stands in. If there is none, or the target is not a
    // QtWindow, null is passed on in place of a window's handlers.
    const QtWindow* window = target != nullptr ? AsQt(target) : Front();
    return RouteCommand(window != nullptr ? &window->Handlers() : nullptr, application_, event);
}

OSStatus QtToolkit::SendKey(Window* target, const KeyEvent& event) {
    const QtWindow* window = target != nullptr ? AsQt(target) : Front();
    return RouteKey(window != nullptr ? &window->Handlers() : nullptr, application_, event);
}

void QtToolkit::RunApplicationEventLoop() {
    // A quit asked for before the loop runs ends it at once.
    if (!quitRequested_) QApplication::exec();
    // The request is used up here, so a later call enters the loop again.
    quitRequested_ = false;
}

void QtToolkit::QuitApplicationEventLoop() {
    // exit does nothing to a loop that has not started, so the flag keeps the request until
    // RunApplicationEventLoop looks at it.
    quitRequested_ = true;
    // Not quit(): in Qt 6 that first closes every window, which would close ours for good.
    QCoreApplication::exit(0);
}

void QtToolkit::Post(std::function<void()> task) {
    pump_.Post(std::move(task));
}

int QtToolkit::StartTimer(std::uint32_t milliseconds, std::function<void()> task) {
    // Ids count up from 1 and are not reused, so a late CancelTimer with an old id cannot stop a
    // newer timer.
    const int id = ++timersMade_;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, task = std::move(task)] {
        // Forgotten before it runs, so that the task may start or cancel timers; deleted later,
        // as Qt is still inside its signal.
        const auto found = timers_.find(id);
        if (found == timers_.end()) return;
        // The task lives in this lambda and the lambda in the timer's connection, so deleting the
        // timer here would destroy the task before it runs.
        found->second.release()->deleteLater();
        timers_.erase(found);
        task();
    });
    // QTimer takes a signed int, so longer waits are cut to 2147483647 ms; 3000000000 would
    // otherwise turn negative.
    timer->start(
        static_cast<int>(std::min<std::uint32_t>(milliseconds, std::numeric_limits<int>::max())));
    timers_[id] = std::move(timer);
    return id;
}

void QtToolkit::CancelTimer(int timer) {
    const auto found = timers_.find(timer);
    // The id of a timer that has run or was cancelled is no longer in the map, so cancelling twice
    // does nothing.
    if (found == timers_.end()) return;
    // Stopped at once, as the object lives on until the event loop deletes it and could still fire
    // in between.
    found->second->stop();
    found->second.release()->deleteLater();
    timers_.erase(found);
}

std::optional<KeyEvent> QtToolkit::ReceiveNextKeyDown(double seconds) {
    return pump_.ReceiveNextKeyDown(seconds);
}

void QtToolkit::QueueKeyDown(KeyEvent key) {
    pump_.QueueKeyDown(key);
}

void QtToolkit::SysBeep(int) {
    // Counted as well as sounded, for BeepCount. The duration goes unused, as QApplication::beep
    // takes none.
    ++beeps_;
    QApplication::beep();
}

void QtToolkit::Delay(std::uint32_t ticks) {
    pump_.Delay(ticks);
}

std::optional<std::string> QtToolkit::FindResource(std::string_view name) const {
    const QString path = FindFileIn(ResourceFolders(), FromStd(name));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

bool QtToolkit::HasResourceFolder() const {
    const QStringList folders = ResourceFolders();
    // One existing folder is enough, even an empty one, so FindResource can still come back with
    // nothing.
    return std::any_of(folders.begin(), folders.end(),
                       [](const QString& folder) { return QDir(folder).exists(); });
}

std::optional<std::string> QtToolkit::AskFileToOpen() {
    QtWindow* front = Front();
    return AskCompositionToOpen(front != nullptr ? front->Widget() : nullptr);
}

std::optional<std::string> QtToolkit::AskFileToSave() {
    QtWindow* front = Front();
    return AskCompositionToSave(front != nullptr ? front->Widget() : nullptr);
}

SaveAnswer QtToolkit::AskSaveChanges(std::string_view question) {
    QtWindow* front = Front();
    return AskToSaveChanges(front != nullptr ? front->Widget() : nullptr, question);
}

std::optional<std::string> QtToolkit::AskFileToExport() {
    QtWindow* front = Front();
    return AskScoreToExport(front != nullptr ? front->Widget() : nullptr);
}

std::optional<std::string> QtToolkit::AskFileToImport() {
    QtWindow* front = Front();
    return AskMusicXmlToImport(front != nullptr ? front->Widget() : nullptr);
}

std::optional<std::vector<std::uint8_t>> QtToolkit::DrawPictureFile(
    PictureFormat format, double width, double height, std::span<const PicturePart> parts) {
    return PictureFileBytes(format, width, height, parts);
}

void QtToolkit::Register(QtWindow& window) {
    // A new window goes to the end, behind those already known, until it is brought to front. The
    // list does not own it: ~QtWindow takes it out through Unregister.
    windows_.push_back(&window);
}

void QtToolkit::Unregister(QtWindow& window) {
    std::erase(windows_, &window);
}

void QtToolkit::PrepareToShow(QtWindow& window) {
    QWidget* widget = window.Widget();
    if (menus_ && !window.HasMenuBar()) window.SetMenuBar(menus_->MakeBar());
    // A window shown for the first time opens over the one in front, as a dialog would.
    const QtWindow* front = Front();
    // WA_Moved is set once a widget has been given a position, so a window shown again stays where
    // it was.
    if (front == nullptr || front == &window || widget->testAttribute(Qt::WA_Moved)) return;
    // Sized before the move, since the centring needs the final size: a 300 by 200 window over the
    // centre (500, 400) goes to (350, 300), before the screen's limits apply.
    widget->adjustSize();
    const QRect over = front->Widget()->frameGeometry();
    widget->move(KeptOnScreen(over.center() - QPoint(widget->width() / 2, widget->height() / 2),
                              widget->frameSize(), front->Widget()->screen()));
}

void QtToolkit::BringToFront(QtWindow& window) {
    const auto found = std::find(windows_.begin(), windows_.end(), &window);
    // Moves the window to the head and shifts those before it back by one in their old order: A,
    // B, C with C found becomes C, A, B.
    if (found != windows_.end()) std::rotate(windows_.begin(), found, found + 1);
}

namespace {

// Leaves out the window asked about, so the answer is the same whether that window is still on
// screen or already closed.
bool OthersShown(const std::vector<QtWindow*>& windows, const QtWindow& window) {
    return std::any_of(windows.begin(), windows.end(), [&window](const QtWindow* other) {
        return other != &window && other->IsTopLevel() && other->IsVisible();
    });
}

}  // namespace

bool QtToolkit::MayClose(QtWindow& window) {
    // The tests stop at the first that holds, so the quit handler is asked only when no other
    // window is shown. Without a handler the window may close.
    return OthersShown(windows_, window) || !quitRequest_ || quitRequest_();
}

void QtToolkit::ClosedByUser(QtWindow& window) {
    if (!OthersShown(windows_, window)) QuitApplicationEventLoop();
}

}  // namespace discant
