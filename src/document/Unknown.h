#pragma once
// Unknown: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Unknown {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for unkown data" through crash when that fails.
std::unique_ptr<Unknown> unknown_create();
void unknown_reset(Unknown& r);
void unknown_destroy(std::unique_ptr<Unknown>& r);

} // namespace quib
