/*
 * Turns nested item tables into Qt menus, going down into submenus as it meets them. Each action
 * carries its command number and passes it to the one handler when triggered.
 */
#include "platform/Menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace quib {

void menus_fill(QMenu* menu, const std::vector<MenuItem>& items, const std::function<void(int)>& onCommand,
                std::vector<QAction*>* actions)
{
    for (const auto& item : items) {
        // Tested before the command: a submenu's command is 0 too and would otherwise become a
        // separator.
        if (!item.submenu.empty()) {
            menus_fill(menu->addMenu(item.text), item.submenu, onCommand, actions);
            continue;
        }
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.text);
        action->setData(item.command);
        action->setCheckable(item.checkable);
        if (!item.accelerator.isEmpty()) {
            QList<QKeySequence> keys;
            // "Ctrl+Y;Ctrl+Shift+Z" gives two shortcuts.
            for (const QString& key : item.accelerator.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                keys << QKeySequence(key);
            action->setShortcuts(keys);
        }
        const int command = item.command;
        // The lambda holds its own copy of the handler, and the connection ends with `menu`.
        QObject::connect(action, &QAction::triggered, menu, [onCommand, command] { onCommand(command); });
        if (actions)
            actions->push_back(action);
    }
}

std::vector<QAction*> menus_build(QMenuBar* bar, const std::vector<MenuDef>& defs,
                                  const std::function<void(int)>& onCommand)
{
    // Filled in table order, without separators or submenu titles; an action's command is in its
    // data().
    std::vector<QAction*> actions;
    for (const auto& def : defs)
        menus_fill(bar->addMenu(def.title), def.items, onCommand, &actions);
    return actions;
}

} // namespace quib
