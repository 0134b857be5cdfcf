#include "document/VariableNames.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<VariableNames> variablename_create() { return module_allocate<VariableNames>("variable names"); }

void variablename_reset(VariableNames& r) { r = VariableNames{}; }

void variablename_destroy(std::unique_ptr<VariableNames>& r) { r.reset(); }

} // namespace quib
