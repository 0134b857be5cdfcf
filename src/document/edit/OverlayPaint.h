#pragma once
// The overlay tools of the map's overlay mode: what each tool writes at the
// cell under the mouse, and how the cells around it are brought up to date
// afterwards (walls and track joining their neighbours, the ring of a
// veinhole monster). Every write goes through the edit layer; a paint
// stroke is one transaction of the caller.
#include "document/Coordinate.h"

namespace quib {
class Document;
}

namespace quib::edit {

// The tool state; it lives for the run and is not saved.
struct OverlayTool {
    int edited = 0;      // the tool's menu command; 0: no tool, painting only updates
    int special = 0;     // raw overlay value of tool 1251
    int dataSpecial = 0; // raw overlay data value of tool 1251
};

// Takes a tool command of the overlay popup (1200 .. 1239, 1250, and the
// raw values 2048 .. 2559); false for any other command.
bool overlayTool_command(OverlayTool& tool, int command);

// Applies the tool at `cell` and updates its neighbourhood. Random draws
// come from the map's generator. A cell outside the overlay layers changes
// nothing (no draw, no update of the cells along the edge).
void overlay_place(Document& doc, const OverlayTool& tool, Coordinate cell);
// Brings one cell up to date with its neighbours.
void overlay_update(Document& doc, Coordinate cell);

} // namespace quib::edit
