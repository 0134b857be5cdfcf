#include "document/PreviewPack.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<PreviewPack> previewPack_create() { return module_allocate<PreviewPack>("preview pack"); }

void previewPack_reset(PreviewPack& r) { r = PreviewPack{}; }

void previewPack_destroy(std::unique_ptr<PreviewPack>& r) { r.reset(); }

} // namespace quib
