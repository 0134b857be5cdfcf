#pragma once
// Aircrafts: the records of this section module. Its fields and line formats grow
// with the sections it owns.
#include <memory>

namespace quib {

struct Aircrafts {
};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for aircraft" through crash when that fails.
std::unique_ptr<Aircrafts> aircraft_create();
void aircraft_reset(Aircrafts& r);
void aircraft_destroy(std::unique_ptr<Aircrafts>& r);

} // namespace quib
