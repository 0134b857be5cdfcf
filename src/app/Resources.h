#pragma once
// The program's resource tables: the menu bar with its command numbers and
// accelerators.
#include "platform/Menus.h"
#include "ui/Commands.h"

namespace quib {

const std::vector<MenuDef>& resources_menuBar();

} // namespace quib
