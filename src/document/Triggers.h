#pragma once
// Triggers: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Triggers {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for triggers" through crash when that fails.
std::unique_ptr<Triggers> trigger_create();
void trigger_reset(Triggers& r);
void trigger_destroy(std::unique_ptr<Triggers>& r);

} // namespace quib
