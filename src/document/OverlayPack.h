#pragma once
// OverlayPack: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct OverlayPack {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for overlay pack" through crash when that fails.
std::unique_ptr<OverlayPack> overlayPack_create();
void overlayPack_reset(OverlayPack& r);
void overlayPack_destroy(std::unique_ptr<OverlayPack>& r);

} // namespace quib
