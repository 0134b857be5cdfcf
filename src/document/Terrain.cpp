#include "document/Terrain.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Terrain> terrain_create() { return module_allocate<Terrain>("terrain"); }

void terrain_reset(Terrain& r) { r = Terrain{}; }

void terrain_destroy(std::unique_ptr<Terrain>& r) { r.reset(); }

} // namespace quib
