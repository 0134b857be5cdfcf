#pragma once
// Teamtypes: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Teamtypes {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for team types" through crash when that fails.
std::unique_ptr<Teamtypes> teamtype_create();
void teamtype_reset(Teamtypes& r);
void teamtype_destroy(std::unique_ptr<Teamtypes>& r);

} // namespace quib
