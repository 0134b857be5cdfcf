#include "document/Basic.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Basic> basic_create() { return module_allocate<Basic>("basic settings"); }

void basic_reset(Basic& r) { r = Basic{}; }

void basic_destroy(std::unique_ptr<Basic>& r) { r.reset(); }

} // namespace quib
