#pragma once
// Tubes: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Tubes {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for tubes" through crash when that fails.
std::unique_ptr<Tubes> tube_create();
void tube_reset(Tubes& r);
void tube_destroy(std::unique_ptr<Tubes>& r);

} // namespace quib
