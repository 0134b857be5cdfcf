#include "document/TaskForces.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Taskforces> taskforce_create() { return module_allocate<Taskforces>("task forces"); }

void taskforce_reset(Taskforces& r) { r = Taskforces{}; }

void taskforce_destroy(std::unique_ptr<Taskforces>& r) { r.reset(); }

} // namespace quib
