#include "document/Waypoint.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Waypoints> waypoint_create() { return module_allocate<Waypoints>("waypoints"); }

void waypoint_reset(Waypoints& r) { r = Waypoints{}; }

void waypoint_destroy(std::unique_ptr<Waypoints>& r) { r.reset(); }

} // namespace quib
