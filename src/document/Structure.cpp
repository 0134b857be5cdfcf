#include "document/Structure.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Structures> structure_create() { return module_allocate<Structures>("structures"); }

void structure_reset(Structures& r) { r = Structures{}; }

void structure_destroy(std::unique_ptr<Structures>& r) { r.reset(); }

} // namespace quib
