#pragma once
// PreviewPack: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct PreviewPack {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for preview pack" through crash when that fails.
std::unique_ptr<PreviewPack> previewPack_create();
void previewPack_reset(PreviewPack& r);
void previewPack_destroy(std::unique_ptr<PreviewPack>& r);

} // namespace quib
