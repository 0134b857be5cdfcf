#pragma once
// Terrain: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Terrain {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for terrain" through crash when that fails.
std::unique_ptr<Terrain> terrain_create();
void terrain_reset(Terrain& r);
void terrain_destroy(std::unique_ptr<Terrain>& r);

} // namespace quib
