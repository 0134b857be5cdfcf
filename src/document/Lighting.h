#pragma once
// Lighting: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Lighting {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for lighting" through crash when that fails.
std::unique_ptr<Lighting> lighting_create();
void lighting_reset(Lighting& r);
void lighting_destroy(std::unique_ptr<Lighting>& r);

} // namespace quib
