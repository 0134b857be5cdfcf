#pragma once
// Scripttypes: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Scripttypes {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for script types" through crash when that fails.
std::unique_ptr<Scripttypes> scripttype_create();
void scripttype_reset(Scripttypes& r);
void scripttype_destroy(std::unique_ptr<Scripttypes>& r);

} // namespace quib
