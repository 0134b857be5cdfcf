#pragma once
// The program's resource tables: the menu bar with its command numbers and
// accelerators, and the popup menus of the map.
#include "platform/Menus.h"
#include "ui/Commands.h"

namespace quib {

const std::vector<MenuDef>& resources_menuBar();

// The popup menus: an empty cell, an object, a waypoint, a tunnel (the
// overlay popup is resources_overlayPopup()).
const std::vector<MenuItem>& resources_mainPopup();
const std::vector<MenuItem>& resources_objPopup();
const std::vector<MenuItem>& resources_waypointPopup();
const std::vector<MenuItem>& resources_tubePopup();

} // namespace quib
