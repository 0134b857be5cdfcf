#pragma once
// OverlayDataPack: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct OverlayDataPack {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for overlay data pack" through crash when that fails.
std::unique_ptr<OverlayDataPack> overlayDataPack_create();
void overlayDataPack_reset(OverlayDataPack& r);
void overlayDataPack_destroy(std::unique_ptr<OverlayDataPack>& r);

} // namespace quib
