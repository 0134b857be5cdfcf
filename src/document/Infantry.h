#pragma once
// Infantry: the soldiers placed on the map and the [Infantry] section.
//
// A soldier's index is only its slot. Slots become active through any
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

inline constexpr int kInfantryCapacity = 16384;
// Answer of infantry_getFree for a full table, and "no infantry".
inline constexpr int kInfantryNone = kInfantryCapacity + 1;

struct InfantryRecord : MobileObject {
    // Position inside the cell; carried from the file to the file.
    std::int16_t subtile = 0;
    std::int16_t unknown2 = 0;
    std::int16_t unknown3 = -1;
    std::int16_t unknown4 = 0;
    std::int16_t unknown5 = 1;
    std::int16_t unknown6 = 1;
    friend bool operator==(const InfantryRecord&, const InfantryRecord&) = default;
};

struct Infantry : ObjectRecords<InfantryRecord> {};

// The operations every object table has (document/ObjectTable.h):
// infantry_create ("infantrys" in its message), infantry_getFree
// (kInfantryNone for a full table), infantry_setOwner, infantry_getKeptTag,
// infantry_resolveTags and the rest.
QUIB_OBJECT_TABLE_DECLARE(infantry, Infantry);
QUIB_OBJECT_ACTION_DECLARE(infantry, Infantry);

// This table's own fields, under the same rules as the shared setters and
// getters.
void infantry_setRotation(Infantry& r, int i, std::int16_t v);
void infantry_setSubtile(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown2(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown3(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown4(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown5(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown6(Infantry& r, int i, std::int16_t v);

std::int16_t infantry_getRotation(const Infantry& r, int i);
std::int16_t infantry_getSubtile(const Infantry& r, int i);
std::int16_t infantry_getUnknown2(const Infantry& r, int i);
std::int16_t infantry_getUnknown3(const Infantry& r, int i);
std::int16_t infantry_getUnknown4(const Infantry& r, int i);
std::int16_t infantry_getUnknown5(const Infantry& r, int i);
std::int16_t infantry_getUnknown6(const Infantry& r, int i);

// [Infantry]: one body line "number=house,type,health,x,y,subtile,mission,
// rotation,tag,unknown2,...,unknown6".
void infantry_readLine(Map& map, std::string_view line);
// Body of [Infantry]: every active record in slot order numbered from 0,
// then the kept lines.
void infantry_write(const Map& map, std::string& out);

} // namespace quib
