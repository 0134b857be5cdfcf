#pragma once
// Menus built from the program's resource tables: every item carries its
// command number, and choosing it (or pressing its accelerator) sends that
// number to one handler.
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QMenuBar;
class QAction;
class QWidget;

namespace quib {

struct MenuItem {
    int command = 0;          // 0 for a separator or a submenu
    QString text;             // with "&" mnemonics
    QString accelerator;      // e.g. "Ctrl+Alt+S"; several separated by ";"; empty for none
    bool checkable = false;
    std::vector<MenuItem> submenu;
};

struct MenuDef {
    QString title;
    std::vector<MenuItem> items;
};

inline MenuItem menuSeparator() { return MenuItem{}; }

// Fills `bar` from the definitions; every action sends its command to
// `onCommand`. Returns the actions by command number.
std::vector<QAction*> menus_build(QMenuBar* bar, const std::vector<MenuDef>& defs,
                                  const std::function<void(int)>& onCommand);
// Fills a popup menu from the items of one definition.
void menus_fill(QMenu* menu, const std::vector<MenuItem>& items, const std::function<void(int)>& onCommand,
                std::vector<QAction*>* actions = nullptr);

} // namespace quib
