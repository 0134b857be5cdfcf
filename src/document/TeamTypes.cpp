#include "document/TeamTypes.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Teamtypes> teamtype_create() { return module_allocate<Teamtypes>("team types"); }

void teamtype_reset(Teamtypes& r) { r = Teamtypes{}; }

void teamtype_destroy(std::unique_ptr<Teamtypes>& r) { r.reset(); }

} // namespace quib
