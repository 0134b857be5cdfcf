#include "document/Aircraft.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Aircrafts> aircraft_create() { return module_allocate<Aircrafts>("aircraft"); }

void aircraft_reset(Aircrafts& r) { r = Aircrafts{}; }

void aircraft_destroy(std::unique_ptr<Aircrafts>& r) { r.reset(); }

} // namespace quib
