#include "document/Aircraft.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/Triggers.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {
constexpr int kCap = kAircraftCapacity;
using Record = Aircraft;
} // namespace

std::unique_ptr<Aircrafts> aircraft_create() { return module_allocate<Aircrafts>("aircrafts"); }

void aircraft_reset(Aircrafts& r) { r = Aircrafts{}; }

void aircraft_destroy(std::unique_ptr<Aircrafts>& r) { r.reset(); }

void aircraft_resetSpecific(Aircrafts& r, int i) { recordTable_resetSpecific<kCap>(r, i); }

int aircraft_getFree(const Aircrafts& r) { return recordTable_getFree<kCap>(r); }

std::int16_t aircraft_isActive(const Aircrafts& r, int i) { return recordTable_isActive<kCap>(r, i); }

void aircraft_setActive(Aircrafts& r, int i, std::int16_t flag) { recordTable_setActive<kCap>(r, i, flag); }

void aircraft_setPos(Aircrafts& r, int i, Coordinate v) { objectLine_setPos<kCap>(r, i, v); }
void aircraft_setOwner(Aircrafts& r, int i, std::int16_t v) { objectLine_setOwner<kCap>(r, i, v); }
void aircraft_setType(Aircrafts& r, int i, std::int16_t v) { objectLine_setType<kCap>(r, i, v); }
void aircraft_setHealth(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::health, v, 2); }
void aircraft_setRotation(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::rotation, v, 5); }
void aircraft_setAction(Aircrafts& r, int i, std::int16_t v) { objectLine_setAction<kCap>(r, i, v); }
void aircraft_setTrigger(Aircrafts& r, int i, std::int32_t v) { objectLine_setTrigger<kCap>(r, i, v); }
void aircraft_setUnknown1(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown1, v, 8); }
void aircraft_setUnknown2(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown2, v, 9); }
void aircraft_setUnknown3(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown3, v, 10); }
void aircraft_setUnknown4(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown4, v, 11); }

Coordinate aircraft_getPos(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::pos); }
std::int16_t aircraft_getOwner(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::owner); }
std::int16_t aircraft_getType(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::type); }
std::int16_t aircraft_getHealth(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::health); }
std::int16_t aircraft_getRotation(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::rotation); }
std::int16_t aircraft_getAction(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::action); }
std::int32_t aircraft_getTrigger(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::trigger, kTriggerNone); }
std::int16_t aircraft_getUnknown1(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown1); }
std::int16_t aircraft_getUnknown2(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown2); }
std::int16_t aircraft_getUnknown3(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown3); }
std::int16_t aircraft_getUnknown4(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown4); }

std::string aircraft_getKeptOwner(const Aircrafts& r, int i) { return objectLine_keptOwner(r, i); }
std::string aircraft_getKeptType(const Aircrafts& r, int i) { return objectLine_kept(r, i, &Record::keptType); }
std::string aircraft_getKeptAction(const Aircrafts& r, int i) { return objectLine_kept(r, i, &Record::keptAction); }
std::string aircraft_getKeptTag(const Aircrafts& r, int i) { return objectLine_kept(r, i, &Record::keptTag); }

std::string aircraft_getTypeShortName(const TypeDatabase& db, const Aircrafts& r, int i)
{
    const Record& u = recordTable_slot(r, i);
    return objectLine_typeName(db, u.type, u.keptType, objectInfo_getAircraftShortName);
}

void aircraft_readLine(Map& map, std::string_view line)
{
    Aircrafts& r = map_getAircrafts(map);
    ObjectLineScan s{line};
    const int i = objectLine_takeSlot<kCap>(r, s);
    if (i < 0)
        return;
    Record u;
    u.active = 1;
    if (!objectLine_readHead(map, s, u, objectInfo_getShortNamedAircraft, objectInfo_numAircraft)) {
        objectLine_keepNotUnderstood(r, s, i);
        return;
    }
    objectLine_readNumber(s, u.rotation, u.keptNumbers);
    objectLine_readAction(map_getTypes(map), s, u.action, u.keptAction);
    objectLine_readTag(s, u.keptTag);
    objectLine_readNumbers(s, u.keptNumbers, {&u.unknown1, &u.unknown2, &u.unknown3, &u.unknown4});
    objectLine_readTail(s, u.tail);
    recordTable_use(r, i) = std::move(u);
}

void aircraft_write(const Map& map, std::string& out)
{
    objectLine_writeTable(map_getAircrafts(map), 0, out, [&](const Record& u, long number) {
        return objectLine_format(number, u.keptNumbers, {objectLine_ownerName(map, u.owner, u.keptOwner),
                                          objectLine_typeName(map_getTypes(map), u.type, u.keptType, objectInfo_getAircraftShortName),
                                          u.health, u.pos.u, u.pos.v, u.rotation,
                                          objectLine_actionName(map_getTypes(map), u.action, u.keptAction),
                                          objectLine_tagName(map, u.trigger, u.keptTag), u.unknown1, u.unknown2,
                                          u.unknown3, u.unknown4});
    });
}

void aircraft_resolveTags(Map& map) { objectLine_resolveTags(map, map_getAircrafts(map)); }

void aircraft_onTriggerDeleted(Map& map, std::int32_t index)
{
    objectLine_onTriggerDeleted(map_getAircrafts(map), index);
}

} // namespace quib
