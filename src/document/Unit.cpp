#include "document/Unit.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Units> unit_create() { return module_allocate<Units>("units"); }

void unit_reset(Units& r) { r = Units{}; }

void unit_destroy(std::unique_ptr<Units>& r) { r.reset(); }

} // namespace quib
