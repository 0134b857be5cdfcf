/*
 * Creates, resets and frees the field-less SpecialFlags record, leaving the allocation and its
 * failure to module_allocate.
 */
#include "document/SpecialFlags.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<SpecialFlags> specialFlags_create() { return module_allocate<SpecialFlags>("special flags"); }

void specialFlags_reset(SpecialFlags& r) { r = SpecialFlags{}; }

void specialFlags_destroy(std::unique_ptr<SpecialFlags>& r) { r.reset(); }

} // namespace quib
