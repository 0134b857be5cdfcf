#include "document/ScriptTypes.h"

#include "document/ModuleAlloc.h"

namespace quib {

std::unique_ptr<Scripttypes> scripttype_create() { return module_allocate<Scripttypes>("script types"); }

void scripttype_reset(Scripttypes& r) { r = Scripttypes{}; }

void scripttype_destroy(std::unique_ptr<Scripttypes>& r) { r.reset(); }

} // namespace quib
