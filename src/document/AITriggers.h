#pragma once
// AITriggers: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct AITriggers {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for AI triggers" through crash when that fails.
std::unique_ptr<AITriggers> aiTrigger_create();
void aiTrigger_reset(AITriggers& r);
void aiTrigger_destroy(std::unique_ptr<AITriggers>& r);

} // namespace quib
