#pragma once

// The menu bar of the interface definition, made once and shown on every window: each window
// gets a bar of its own holding the same menus and actions, so a check mark set through one shows
// in all, and the application-wide shortcuts work whichever window is in front. Menus are
// numbered from 1 in the bar, items from 1 in their menu, separators counted.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QWidget>

#include "view/toolkit.h"

class QAction;
class QMenu;
class QMenuBar;

namespace discant {

class SharedMenus {
  public:
    // Receives the command of a chosen item, with its menu and item numbers.
    using Chosen = std::function<void(const CommandEvent&)>;

    // The bar `barName` of the loaded definition `owner`, which keeps the menus and is never
    // shown; null when there is no such bar.
    static std::unique_ptr<SharedMenus> Take(std::unique_ptr<QWidget> owner, const QString& barName,
                                             Chosen chosen);
    explicit SharedMenus(std::unique_ptr<QWidget> owner, std::vector<QMenu*> menus, Chosen chosen);

    // A new bar with the shared menus, for one window.
    QMenuBar* MakeBar() const;
    QAction* Item(int menu, int item) const;
    // The menu and item numbers of the first item that sends `command`.
    std::optional<std::pair<int, int>> Find(FourCC command) const;
    // The checkable items by command.
    std::map<std::string, bool> Checks() const;

  private:
    void Connect(QAction* action, int menu, int item);

    std::unique_ptr<QWidget> owner_;
    std::vector<QMenu*> menus_;
    Chosen chosen_;
    QObject connections_;
};

// Takes the menu bar and the menu items out of a loaded main window, which shows the shared
// menus instead; otherwise their shortcuts would be claimed twice.
void RemoveOwnMenus(QWidget& window);
// The same, keeping them in `owner`: one reading of the definition gives the menus and the window.
void MoveOwnMenus(QWidget& window, QWidget& owner);

}  // namespace discant
