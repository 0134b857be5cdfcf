#include "document/Tube.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Tubes> tube_create() { return module_allocate<Tubes>("tubes"); }

void tube_reset(Tubes& r) { r = Tubes{}; }

void tube_destroy(std::unique_ptr<Tubes>& r) { r.reset(); }

} // namespace quib
