#pragma once
// Units: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Units {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for units" through crash when that fails.
std::unique_ptr<Units> unit_create();
void unit_reset(Units& r);
void unit_destroy(std::unique_ptr<Units>& r);

} // namespace quib
