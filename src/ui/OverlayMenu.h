#pragma once
// The overlay popup menu (overlay mode): the tools, the raw value submenus
// and "Don't edit overlay", and which tool each of its commands chooses.
#include "document/edit/OverlayPaint.h"
#include "platform/Menus.h"

namespace quib {

const std::vector<MenuItem>& resources_overlayPopup();

// Chooses the tool of an overlay popup command (the tools 1200 .. 1239 and
// 1250; the raw overlay values 2048 .. 2303 and data values 2304 .. 2559,
// each keeping the other); false, and the tool unchanged, for any other
// command.
bool overlayMenu_choose(edit::OverlayTool& tool, int command);

} // namespace quib
