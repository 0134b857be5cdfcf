#pragma once
// Aircraft: the aircraft placed on the map and the [Aircraft] section.
//
// An aircraft's index is only its slot. Slots become active through any
// setter; deleting one clears its active flag. Change `active` only through
// these operations: the free-slot search relies on it. Names the type
// database or the house table cannot resolve are kept as read
// (document/ObjectLine.h).
#include "document/Coordinate.h"
#include "document/ObjectLine.h"
#include "document/ObjectTable.h"
#include "document/Triggers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct Map;

inline constexpr int kAircraftCapacity = 16384;
// Answer of aircraft_getFree for a full table, and "no aircraft".
inline constexpr int kAircraftNone = kAircraftCapacity + 1;

struct Aircraft : MobileObject {
    std::int16_t unknown1 = 0;
    std::int16_t unknown2 = -1;
    std::int16_t unknown3 = 1;
    std::int16_t unknown4 = 1;
    friend bool operator==(const Aircraft&, const Aircraft&) = default;
};

struct Aircrafts : ObjectRecords<Aircraft> {};

// The operations every object table has (document/ObjectTable.h):
// aircraft_create ("aircrafts" in its message), aircraft_getFree
// (kAircraftNone for a full table), aircraft_setOwner, aircraft_getKeptTag,
// aircraft_resolveTags and the rest.
QUIB_OBJECT_TABLE_DECLARE(aircraft, Aircrafts);
QUIB_OBJECT_ACTION_DECLARE(aircraft, Aircrafts);

// This table's own fields, under the same rules as the shared setters and
// getters.
void aircraft_setRotation(Aircrafts& r, int i, std::int16_t v);
void aircraft_setUnknown1(Aircrafts& r, int i, std::int16_t v);
void aircraft_setUnknown2(Aircrafts& r, int i, std::int16_t v);
void aircraft_setUnknown3(Aircrafts& r, int i, std::int16_t v);
void aircraft_setUnknown4(Aircrafts& r, int i, std::int16_t v);

std::int16_t aircraft_getRotation(const Aircrafts& r, int i);
std::int16_t aircraft_getUnknown1(const Aircrafts& r, int i);
std::int16_t aircraft_getUnknown2(const Aircrafts& r, int i);
std::int16_t aircraft_getUnknown3(const Aircrafts& r, int i);
std::int16_t aircraft_getUnknown4(const Aircrafts& r, int i);

// [Aircraft]: one body line "number=house,type,health,x,y,rotation,mission,
// tag,unknown1,...,unknown4".
void aircraft_readLine(Map& map, std::string_view line);
// Body of [Aircraft]: every active record in slot order numbered from 0,
// then the kept lines.
void aircraft_write(const Map& map, std::string& out);

} // namespace quib
