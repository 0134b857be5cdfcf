#pragma once
// Structures: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Structures {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for structures" through crash when that fails.
std::unique_ptr<Structures> structure_create();
void structure_reset(Structures& r);
void structure_destroy(std::unique_ptr<Structures>& r);

} // namespace quib
