#include "document/AITriggers.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<AITriggers> aiTrigger_create() { return module_allocate<AITriggers>("AI triggers"); }

void aiTrigger_reset(AITriggers& r) { r = AITriggers{}; }

void aiTrigger_destroy(std::unique_ptr<AITriggers>& r) { r.reset(); }

} // namespace quib
