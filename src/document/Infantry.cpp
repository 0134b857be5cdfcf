#include "document/Infantry.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Infantry> infantry_create() { return module_allocate<Infantry>("infantry"); }

void infantry_reset(Infantry& r) { r = Infantry{}; }

void infantry_destroy(std::unique_ptr<Infantry>& r) { r.reset(); }

} // namespace quib
