#pragma once
// The items of the overlay popup menu (overlay mode): the tools, the raw
// value submenus and "Don't edit overlay".
#include "platform/Menus.h"

namespace quib {

const std::vector<MenuItem>& resources_overlayPopup();

} // namespace quib
