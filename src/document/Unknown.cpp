#include "document/Unknown.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Unknown> unknown_create() { return module_allocate<Unknown>("unkown data"); }

void unknown_reset(Unknown& r) { r = Unknown{}; }

void unknown_destroy(std::unique_ptr<Unknown>& r) { r.reset(); }

} // namespace quib
