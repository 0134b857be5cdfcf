#pragma once
// Houses: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Houses {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for houses" through crash when that fails.
std::unique_ptr<Houses> house_create();
void house_reset(Houses& r);
void house_destroy(std::unique_ptr<Houses>& r);

} // namespace quib
