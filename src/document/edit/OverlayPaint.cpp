#include "document/edit/OverlayPaint.h"

namespace quib::edit {

// Placeholder until the tools are built.
bool overlayTool_command(OverlayTool&, int) { return false; }
void overlay_place(Document&, const OverlayTool&, Coordinate) {}
void overlay_update(Document&, Coordinate) {}

} // namespace quib::edit
