#pragma once
// Units: the vehicles placed on the map and the [Units] section.
//
// A unit's index is only its slot. Slots become active through any setter;
// deleting a unit clears its active flag. Change `active` only through these
// operations: the free-slot search relies on it. Names the type database or
// the house table cannot resolve are kept as read (document/ObjectLine.h).
#include "core/KeptLines.h"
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

inline constexpr int kUnitCapacity = 16384;
// Answer of unit_getFree for a full table, and "no unit".
inline constexpr int kUnitNone = kUnitCapacity + 1;

struct Unit : MobileObject {
    std::int16_t unknown1 = 0;
    std::int16_t unknown2 = -1;
    std::int16_t unknown3 = 0;
    std::int16_t unknown4 = -1;
    std::int16_t unknown5 = 1;
    std::int16_t unknown6 = 1;
    friend bool operator==(const Unit&, const Unit&) = default;
};

struct Units : ObjectRecords<Unit> {};

// The operations every object table has (document/ObjectTable.h): unit_create
// ("units" in its message), unit_getFree (kUnitNone for a full table),
// unit_setOwner, unit_getKeptTag, unit_resolveTags and the rest.
QUIB_OBJECT_TABLE_DECLARE(unit, Units);
QUIB_OBJECT_ACTION_DECLARE(unit, Units);

// This table's own fields, under the same rules as the shared setters and
// getters.
void unit_setRotation(Units& r, int i, std::int16_t v);
void unit_setUnknown1(Units& r, int i, std::int16_t v);
void unit_setUnknown2(Units& r, int i, std::int16_t v);
void unit_setUnknown3(Units& r, int i, std::int16_t v);
void unit_setUnknown4(Units& r, int i, std::int16_t v);
void unit_setUnknown5(Units& r, int i, std::int16_t v);
void unit_setUnknown6(Units& r, int i, std::int16_t v);

std::int16_t unit_getRotation(const Units& r, int i);
std::int16_t unit_getUnknown1(const Units& r, int i);
std::int16_t unit_getUnknown2(const Units& r, int i);
std::int16_t unit_getUnknown3(const Units& r, int i);
std::int16_t unit_getUnknown4(const Units& r, int i);
std::int16_t unit_getUnknown5(const Units& r, int i);
std::int16_t unit_getUnknown6(const Units& r, int i);

// [Units]: one body line "number=house,type,health,x,y,rotation,mission,tag,
// unknown1,...,unknown6".
void unit_readLine(Map& map, std::string_view line);
// Body of [Units]: every active unit in slot order numbered from 0, then the
// kept lines.
void unit_write(const Map& map, std::string& out);

} // namespace quib
