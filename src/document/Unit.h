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

struct Unit {
    Coordinate pos;
    std::int16_t active = 0;
    std::int16_t owner = 0;
    std::int16_t type = 0;
    std::int16_t health = 256;
    std::int16_t rotation = 0;
    std::int16_t action = 0;
    std::int16_t unknown1 = 0;
    std::int16_t unknown2 = -1;
    std::int16_t unknown3 = 0;
    std::int16_t unknown4 = -1;
    std::int16_t unknown5 = 1;
    std::int16_t unknown6 = 1;
    // Trigger index; kTriggerNone for none.
    std::int32_t trigger = kTriggerNone;
    // Texts kept as read (empty: the field's value is written).
    std::optional<std::string> keptOwner;
    std::optional<std::string> keptType;
    std::optional<std::string> keptAction;
    std::optional<std::string> keptTag;
    // Number texts kept as read, by position in the line.
    ObjectKeptNumbers keptNumbers;
    // Whatever followed the last field of a fully matched line.
    std::string tail;
};

struct Units : ObjectRecords<Unit> {};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for units" through crash when that fails.
std::unique_ptr<Units> unit_create();
void unit_reset(Units& r);
void unit_destroy(std::unique_ptr<Units>& r);
// One slot back to its reset values (free, no kept texts).
void unit_resetSpecific(Units& r, int i);

// Lowest free slot; kUnitNone when every slot is active.
int unit_getFree(const Units& r);
std::int16_t unit_isActive(const Units& r, int i);
void unit_setActive(Units& r, int i, std::int16_t flag);

// Setters store the field and mark the slot active; one that changes the
// value forgets the kept text of that field (setting the value a field has
// keeps it, so that writing back an unchanged window loses nothing). An
// index outside the table is ignored.
void unit_setPos(Units& r, int i, Coordinate pos);
void unit_setOwner(Units& r, int i, std::int16_t v);
void unit_setType(Units& r, int i, std::int16_t v);
void unit_setHealth(Units& r, int i, std::int16_t v);
void unit_setRotation(Units& r, int i, std::int16_t v);
void unit_setAction(Units& r, int i, std::int16_t v);
void unit_setTrigger(Units& r, int i, std::int32_t v);
void unit_setUnknown1(Units& r, int i, std::int16_t v);
void unit_setUnknown2(Units& r, int i, std::int16_t v);
void unit_setUnknown3(Units& r, int i, std::int16_t v);
void unit_setUnknown4(Units& r, int i, std::int16_t v);
void unit_setUnknown5(Units& r, int i, std::int16_t v);
void unit_setUnknown6(Units& r, int i, std::int16_t v);

// Getters answer 0, (0, 0) and kTriggerNone for an index outside the table.
Coordinate unit_getPos(const Units& r, int i);
std::int16_t unit_getOwner(const Units& r, int i);
std::int16_t unit_getType(const Units& r, int i);
std::int16_t unit_getHealth(const Units& r, int i);
std::int16_t unit_getRotation(const Units& r, int i);
std::int16_t unit_getAction(const Units& r, int i);
std::int32_t unit_getTrigger(const Units& r, int i);
std::int16_t unit_getUnknown1(const Units& r, int i);
std::int16_t unit_getUnknown2(const Units& r, int i);
std::int16_t unit_getUnknown3(const Units& r, int i);
std::int16_t unit_getUnknown4(const Units& r, int i);
std::int16_t unit_getUnknown5(const Units& r, int i);
std::int16_t unit_getUnknown6(const Units& r, int i);

// Kept texts ("" when the field is resolved).
std::string unit_getKeptOwner(const Units& r, int i);
std::string unit_getKeptType(const Units& r, int i);
std::string unit_getKeptAction(const Units& r, int i);
std::string unit_getKeptTag(const Units& r, int i);
// The type's name as the file writes it: the kept text, else the type
// database's short name ("None" outside its table).
std::string unit_getTypeShortName(const TypeDatabase& db, const Units& r, int i);

// [Units]: one body line "number=house,type,health,x,y,rotation,mission,tag,
// unknown1,...,unknown6".
void unit_readLine(Map& map, std::string_view line);
// Body of [Units]: every active unit in slot order numbered from 0, then the
// kept lines.
void unit_write(const Map& map, std::string& out);
// After reading: the tag IDs read become trigger indices (a tag that names
// no trigger stays kept as read).
void unit_resolveTags(Map& map);
// Trigger `index` was deleted: later indices move down by one, references
// to it become none.
void unit_onTriggerDeleted(Map& map, std::int32_t index);

} // namespace quib
