#include "document/OverlayDataPack.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<OverlayDataPack> overlayDataPack_create() { return module_allocate<OverlayDataPack>("overlay data pack"); }

void overlayDataPack_reset(OverlayDataPack& r) { r = OverlayDataPack{}; }

void overlayDataPack_destroy(std::unique_ptr<OverlayDataPack>& r) { r.reset(); }

} // namespace quib
