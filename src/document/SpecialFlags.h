#pragma once
// SpecialFlags: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct SpecialFlags {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for special flags" through crash when that fails.
std::unique_ptr<SpecialFlags> specialFlags_create();
void specialFlags_reset(SpecialFlags& r);
void specialFlags_destroy(std::unique_ptr<SpecialFlags>& r);

} // namespace quib
