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

struct Aircraft {
    Coordinate pos;
    std::int16_t active = 0;
    std::int16_t owner = 0;
    std::int16_t type = 0;
    std::int16_t health = 256;
    std::int16_t rotation = 0;
    std::int16_t action = 0;
    std::int16_t unknown1 = 0;
    std::int16_t unknown2 = -1;
    std::int16_t unknown3 = 1;
    std::int16_t unknown4 = 1;
    std::int32_t trigger = kTriggerNone;
    std::optional<std::string> keptOwner;
    std::optional<std::string> keptType;
    std::optional<std::string> keptAction;
    std::optional<std::string> keptTag;
    // Number texts kept as read, by position in the line.
    ObjectKeptNumbers keptNumbers;
    std::string tail;
};

struct Aircrafts : ObjectRecords<Aircraft> {};

// Allocates the record at its reset values; "Unable to allocate enough
// memory for aircrafts" through crash when that fails.
std::unique_ptr<Aircrafts> aircraft_create();
void aircraft_reset(Aircrafts& r);
void aircraft_destroy(std::unique_ptr<Aircrafts>& r);
void aircraft_resetSpecific(Aircrafts& r, int i);

// Lowest free slot; kAircraftNone when every slot is active.
int aircraft_getFree(const Aircrafts& r);
std::int16_t aircraft_isActive(const Aircrafts& r, int i);
void aircraft_setActive(Aircrafts& r, int i, std::int16_t flag);

// Setters store the field and mark the slot active; one that changes the
// value forgets the kept text of that field (setting the value a field has
// keeps it, so that writing back an unchanged window loses nothing). An
// index outside the table is ignored.
void aircraft_setPos(Aircrafts& r, int i, Coordinate pos);
void aircraft_setOwner(Aircrafts& r, int i, std::int16_t v);
void aircraft_setType(Aircrafts& r, int i, std::int16_t v);
void aircraft_setHealth(Aircrafts& r, int i, std::int16_t v);
void aircraft_setRotation(Aircrafts& r, int i, std::int16_t v);
void aircraft_setAction(Aircrafts& r, int i, std::int16_t v);
void aircraft_setTrigger(Aircrafts& r, int i, std::int32_t v);
void aircraft_setUnknown1(Aircrafts& r, int i, std::int16_t v);
void aircraft_setUnknown2(Aircrafts& r, int i, std::int16_t v);
void aircraft_setUnknown3(Aircrafts& r, int i, std::int16_t v);
void aircraft_setUnknown4(Aircrafts& r, int i, std::int16_t v);

// Getters answer 0, (0, 0) and kTriggerNone for an index outside the table.
Coordinate aircraft_getPos(const Aircrafts& r, int i);
std::int16_t aircraft_getOwner(const Aircrafts& r, int i);
std::int16_t aircraft_getType(const Aircrafts& r, int i);
std::int16_t aircraft_getHealth(const Aircrafts& r, int i);
std::int16_t aircraft_getRotation(const Aircrafts& r, int i);
std::int16_t aircraft_getAction(const Aircrafts& r, int i);
std::int32_t aircraft_getTrigger(const Aircrafts& r, int i);
std::int16_t aircraft_getUnknown1(const Aircrafts& r, int i);
std::int16_t aircraft_getUnknown2(const Aircrafts& r, int i);
std::int16_t aircraft_getUnknown3(const Aircrafts& r, int i);
std::int16_t aircraft_getUnknown4(const Aircrafts& r, int i);

// Kept texts ("" when the field is resolved).
std::string aircraft_getKeptOwner(const Aircrafts& r, int i);
std::string aircraft_getKeptType(const Aircrafts& r, int i);
std::string aircraft_getKeptAction(const Aircrafts& r, int i);
std::string aircraft_getKeptTag(const Aircrafts& r, int i);
// The kept type text, else the type database's short name.
std::string aircraft_getTypeShortName(const TypeDatabase& db, const Aircrafts& r, int i);

// [Aircraft]: one body line "number=house,type,health,x,y,rotation,mission,
// tag,unknown1,...,unknown4".
void aircraft_readLine(Map& map, std::string_view line);
// Body of [Aircraft]: every active record in slot order numbered from 0,
// then the kept lines.
void aircraft_write(const Map& map, std::string& out);
// After reading: the tag IDs read become trigger indices.
void aircraft_resolveTags(Map& map);
// Trigger `index` was deleted: later indices move down by one, references
// to it become none.
void aircraft_onTriggerDeleted(Map& map, std::int32_t index);

} // namespace quib
