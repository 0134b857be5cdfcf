#include "document/Celltags.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Celltags> celltag_create() { return module_allocate<Celltags>("celltags"); }

void celltag_reset(Celltags& r) { r = Celltags{}; }

void celltag_destroy(std::unique_ptr<Celltags>& r) { r.reset(); }

} // namespace quib
