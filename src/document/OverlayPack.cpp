#include "document/OverlayPack.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<OverlayPack> overlayPack_create() { return module_allocate<OverlayPack>("overlay pack"); }

void overlayPack_reset(OverlayPack& r) { r = OverlayPack{}; }

void overlayPack_destroy(std::unique_ptr<OverlayPack>& r) { r.reset(); }

} // namespace quib
