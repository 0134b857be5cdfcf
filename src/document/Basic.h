#pragma once
// Basic: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Basic {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for basic settings" through crash when that fails.
std::unique_ptr<Basic> basic_create();
void basic_reset(Basic& r);
void basic_destroy(std::unique_ptr<Basic>& r);

} // namespace quib
