#pragma once
// Infantry: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Infantry {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for infantry" through crash when that fails.
std::unique_ptr<Infantry> infantry_create();
void infantry_reset(Infantry& r);
void infantry_destroy(std::unique_ptr<Infantry>& r);

} // namespace quib
