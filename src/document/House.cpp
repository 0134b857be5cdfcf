#include "document/House.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Houses> house_create() { return module_allocate<Houses>("houses"); }

void house_reset(Houses& r) { r = Houses{}; }

void house_destroy(std::unique_ptr<Houses>& r) { r.reset(); }

} // namespace quib
