#pragma once
// Waypoints: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Waypoints {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for waypoints" through crash when that fails.
std::unique_ptr<Waypoints> waypoint_create();
void waypoint_reset(Waypoints& r);
void waypoint_destroy(std::unique_ptr<Waypoints>& r);

} // namespace quib
