#pragma once
// Celltags: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Celltags {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for celltags" through crash when that fails.
std::unique_ptr<Celltags> celltag_create();
void celltag_reset(Celltags& r);
void celltag_destroy(std::unique_ptr<Celltags>& r);

} // namespace quib
