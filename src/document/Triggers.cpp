#include "document/Triggers.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Triggers> trigger_create() { return module_allocate<Triggers>("triggers"); }

void trigger_reset(Triggers& r) { r = Triggers{}; }

void trigger_destroy(std::unique_ptr<Triggers>& r) { r.reset(); }

} // namespace quib
