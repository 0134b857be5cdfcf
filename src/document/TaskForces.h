#pragma once
// Taskforces: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Taskforces {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for task forces" through crash when that fails.
std::unique_ptr<Taskforces> taskforce_create();
void taskforce_reset(Taskforces& r);
void taskforce_destroy(std::unique_ptr<Taskforces>& r);

} // namespace quib
