/*
 * Lets several windows show one set of menus. Take pulls the menus out of a loaded definition, the
 * constructor connects each action once to the callback, and MakeBar adds the same QMenu objects
 * to a new bar per window. The numbers sent with a command are fixed at construction, while Item
 * and Find count the actions present when called, so inserting or removing items later would make
 * the two disagree.
 */
#include "qt/shared_menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

namespace discant {

namespace {

std::optional<FourCC> CommandOf(const QAction& action) {
    return FourCC::Padded(action.property("command").toString().toStdString());
}

}  // namespace

std::unique_ptr<SharedMenus> SharedMenus::Take(std::unique_ptr<QWidget> owner,
                                               const QString& barName, Chosen chosen) {
    if (!owner) return nullptr;
    auto* bar = owner->findChild<QMenuBar*>(barName);
    if (bar == nullptr) return nullptr;
    std::vector<QMenu*> menus;
    for (QAction* entry : bar->actions()) {
        // Entries without a menu are left out and take no number.
        if (entry->menu() != nullptr) menus.push_back(entry->menu());
    }
    return std::make_unique<SharedMenus>(std::move(owner), std::move(menus), std::move(chosen));
}

SharedMenus::SharedMenus(std::unique_ptr<QWidget> owner, std::vector<QMenu*> menus, Chosen chosen)
    : owner_(std::move(owner)), menus_(std::move(menus)), chosen_(std::move(chosen)) {
    for (std::size_t m = 0; m < menus_.size(); ++m) {
        const QList<QAction*> items = menus_[m]->actions();
        for (qsizetype i = 0; i < items.size(); ++i) Connect(items[i], int(m) + 1, int(i) + 1);
    }
}

void SharedMenus::Connect(QAction* action, int menu, int item) {
    // The context object ends the connection when it is destroyed. As the last member it goes
    // first, before the callback and the menus that the lambda relies on.
    QObject::connect(action, &QAction::triggered, &connections_,
                     [this, action, menu, item](bool checked) {
                         // The handlers set check marks themselves (CheckMenuItem): undo Qt's own
                         // toggle.
                         if (action->isCheckable()) {
                             // Qt flips the mark before it sends triggered, so the inverse of
                             // `checked` is the old state. The blocker keeps this restoring from
                             // sending toggled.
                             const QSignalBlocker blocker(action);
                             action->setChecked(!checked);
                         }
                         if (const std::optional<FourCC> command = CommandOf(*action))
                             chosen_(CommandEvent{*command, nullptr, menu, item});
                     });
}

QMenuBar* SharedMenus::MakeBar() const {
    auto* bar = new QMenuBar;
    // The same menus in several bars: keep them in the windows, not in a desktop-wide bar.
    bar->setNativeMenuBar(false);
    // addMenu does not take ownership: a bar can be deleted with its window while the menus live
    // on in `owner_`.
    for (QMenu* menu : menus_) bar->addMenu(menu);
    return bar;
}

QAction* SharedMenus::Item(int menu, int item) const {
    if (menu < 1 || std::size_t(menu) > menus_.size()) return nullptr;
    const QList<QAction*> items = menus_[std::size_t(menu) - 1]->actions();
    return item >= 1 && item <= items.size() ? items[item - 1] : nullptr;
}

std::optional<std::pair<int, int>> SharedMenus::Find(FourCC command) const {
    for (std::size_t m = 0; m < menus_.size(); ++m) {
        const QList<QAction*> items = menus_[m]->actions();
        for (qsizetype i = 0; i < items.size(); ++i) {
            // An item without a command compares unequal to every command, but still advances the
            // item number.
            if (CommandOf(*items[i]) == command) return std::pair{int(m) + 1, int(i) + 1};
        }
    }
    return std::nullopt;
}

std::map<std::string, bool> SharedMenus::Checks() const {
    std::map<std::string, bool> checks;
    for (QMenu* menu : menus_) {
        for (const QAction* action : menu->actions()) {
            const std::optional<FourCC> command = CommandOf(*action);
            // Two checkable items with one command share an entry, and the later one's mark wins.
            if (action->isCheckable() && command) checks[command->String()] = action->isChecked();
        }
    }
    return checks;
}

namespace {

// The menu bar and the items of a main window: its direct children.
std::vector<QObject*> OwnMenus(QWidget& window) {
    std::vector<QObject*> menus;
    auto* main = qobject_cast<QMainWindow*>(&window);
    if (main == nullptr) return menus;
    if (auto* bar = main->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        menus.push_back(bar);
    for (QAction* action : main->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        menus.push_back(action);
    return menus;
}

}  // namespace

void RemoveOwnMenus(QWidget& window) {
    // The list is complete before the first deletion. The actions are children of the window, not
    // of the bar, so deleting the bar first leaves them valid.
    for (QObject* menu : OwnMenus(window)) delete menu;
}

void MoveOwnMenus(QWidget& window, QWidget& owner) {
    for (QObject* menu : OwnMenus(window)) {
        // Widgets need QWidget's own setParent; QObject's version must not be called on them.
        if (auto* bar = qobject_cast<QWidget*>(menu))
            bar->setParent(&owner);
        else
            menu->setParent(&owner);
    }
}

}  // namespace discant
