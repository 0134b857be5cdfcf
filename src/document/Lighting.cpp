#include "document/Lighting.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Lighting> lighting_create() { return module_allocate<Lighting>("lighting"); }

void lighting_reset(Lighting& r) { r = Lighting{}; }

void lighting_destroy(std::unique_ptr<Lighting>& r) { r.reset(); }

} // namespace quib
