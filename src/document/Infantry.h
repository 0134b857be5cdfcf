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

struct InfantryRecord {
    Coordinate pos;
    std::int16_t active = 0;
    std::int16_t owner = 0;
    std::int16_t type = 0;
    std::int16_t health = 256;
    std::int16_t rotation = 0;
    std::int16_t action = 0;
    // Position inside the cell; carried from the file to the file.
    std::int16_t subtile = 0;
    std::int16_t unknown2 = 0;
    std::int16_t unknown3 = -1;
    std::int16_t unknown4 = 0;
    std::int16_t unknown5 = 1;
    std::int16_t unknown6 = 1;
    std::int32_t trigger = kTriggerNone;
    std::optional<std::string> keptOwner;
    std::optional<std::string> keptType;
    std::optional<std::string> keptAction;
    std::optional<std::string> keptTag;
    // Number texts kept as read, by position in the line.
    ObjectKeptNumbers keptNumbers;
    std::string tail;
};

struct Infantry : ObjectRecords<InfantryRecord> {};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for infantrys" through crash when that fails.
std::unique_ptr<Infantry> infantry_create();
void infantry_reset(Infantry& r);
void infantry_destroy(std::unique_ptr<Infantry>& r);
void infantry_resetSpecific(Infantry& r, int i);

// Lowest free slot; kInfantryNone when every slot is active.
int infantry_getFree(const Infantry& r);
std::int16_t infantry_isActive(const Infantry& r, int i);
void infantry_setActive(Infantry& r, int i, std::int16_t flag);

// Setters store the field and mark the slot active; one that changes the
// value forgets the kept text of that field (setting the value a field has
// keeps it, so that writing back an unchanged window loses nothing). An
// index outside the table is ignored.
void infantry_setPos(Infantry& r, int i, Coordinate pos);
void infantry_setOwner(Infantry& r, int i, std::int16_t v);
void infantry_setType(Infantry& r, int i, std::int16_t v);
void infantry_setHealth(Infantry& r, int i, std::int16_t v);
void infantry_setRotation(Infantry& r, int i, std::int16_t v);
void infantry_setAction(Infantry& r, int i, std::int16_t v);
void infantry_setTrigger(Infantry& r, int i, std::int32_t v);
void infantry_setSubtile(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown2(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown3(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown4(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown5(Infantry& r, int i, std::int16_t v);
void infantry_setUnknown6(Infantry& r, int i, std::int16_t v);

// Getters answer 0, (0, 0) and kTriggerNone for an index outside the table.
Coordinate infantry_getPos(const Infantry& r, int i);
std::int16_t infantry_getOwner(const Infantry& r, int i);
std::int16_t infantry_getType(const Infantry& r, int i);
std::int16_t infantry_getHealth(const Infantry& r, int i);
std::int16_t infantry_getRotation(const Infantry& r, int i);
std::int16_t infantry_getAction(const Infantry& r, int i);
std::int32_t infantry_getTrigger(const Infantry& r, int i);
std::int16_t infantry_getSubtile(const Infantry& r, int i);
std::int16_t infantry_getUnknown2(const Infantry& r, int i);
std::int16_t infantry_getUnknown3(const Infantry& r, int i);
std::int16_t infantry_getUnknown4(const Infantry& r, int i);
std::int16_t infantry_getUnknown5(const Infantry& r, int i);
std::int16_t infantry_getUnknown6(const Infantry& r, int i);

// Kept texts ("" when the field is resolved).
std::string infantry_getKeptOwner(const Infantry& r, int i);
std::string infantry_getKeptType(const Infantry& r, int i);
std::string infantry_getKeptAction(const Infantry& r, int i);
std::string infantry_getKeptTag(const Infantry& r, int i);
// The kept type text, else the type database's short name.
std::string infantry_getTypeShortName(const TypeDatabase& db, const Infantry& r, int i);

// [Infantry]: one body line "number=house,type,health,x,y,subtile,mission,
// rotation,tag,unknown2,...,unknown6".
void infantry_readLine(Map& map, std::string_view line);
// Body of [Infantry]: every active record in slot order numbered from 0,
// then the kept lines.
void infantry_write(const Map& map, std::string& out);
// After reading: the tag IDs read become trigger indices.
void infantry_resolveTags(Map& map);
// Trigger `index` was deleted: later indices move down by one, references
// to it become none.
void infantry_onTriggerDeleted(Map& map, std::int32_t index);

} // namespace quib
