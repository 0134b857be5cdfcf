#include "document/Unit.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/Triggers.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {
constexpr int kCap = kUnitCapacity;
} // namespace

std::unique_ptr<Units> unit_create() { return module_allocate<Units>("units"); }

void unit_reset(Units& r) { r = Units{}; }

void unit_destroy(std::unique_ptr<Units>& r) { r.reset(); }

void unit_resetSpecific(Units& r, int i) { recordTable_resetSpecific<kCap>(r, i); }

int unit_getFree(const Units& r) { return recordTable_getFree<kCap>(r); }

std::int16_t unit_isActive(const Units& r, int i) { return recordTable_isActive<kCap>(r, i); }

void unit_setActive(Units& r, int i, std::int16_t flag) { recordTable_setActive<kCap>(r, i, flag); }

void unit_setPos(Units& r, int i, Coordinate v) { objectLine_setPos<kCap>(r, i, v); }
void unit_setOwner(Units& r, int i, std::int16_t v) { objectLine_setOwner<kCap>(r, i, v); }
void unit_setType(Units& r, int i, std::int16_t v) { objectLine_setType<kCap>(r, i, v); }
void unit_setHealth(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::health, v, 2); }
void unit_setRotation(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::rotation, v, 5); }
void unit_setAction(Units& r, int i, std::int16_t v) { objectLine_setAction<kCap>(r, i, v); }
void unit_setTrigger(Units& r, int i, std::int32_t v) { objectLine_setTrigger<kCap>(r, i, v); }
void unit_setUnknown1(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown1, v, 8); }
void unit_setUnknown2(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown2, v, 9); }
void unit_setUnknown3(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown3, v, 10); }
void unit_setUnknown4(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown4, v, 11); }
void unit_setUnknown5(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown5, v, 12); }
void unit_setUnknown6(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown6, v, 13); }

Coordinate unit_getPos(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::pos); }
std::int16_t unit_getOwner(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::owner); }
std::int16_t unit_getType(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::type); }
std::int16_t unit_getHealth(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::health); }
std::int16_t unit_getRotation(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::rotation); }
std::int16_t unit_getAction(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::action); }
std::int32_t unit_getTrigger(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::trigger, kTriggerNone); }
std::int16_t unit_getUnknown1(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown1); }
std::int16_t unit_getUnknown2(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown2); }
std::int16_t unit_getUnknown3(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown3); }
std::int16_t unit_getUnknown4(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown4); }
std::int16_t unit_getUnknown5(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown5); }
std::int16_t unit_getUnknown6(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown6); }

std::string unit_getKeptOwner(const Units& r, int i) { return objectLine_keptOwner(r, i); }
std::string unit_getKeptType(const Units& r, int i) { return objectLine_kept(r, i, &Unit::keptType); }
std::string unit_getKeptAction(const Units& r, int i) { return objectLine_kept(r, i, &Unit::keptAction); }
std::string unit_getKeptTag(const Units& r, int i) { return objectLine_kept(r, i, &Unit::keptTag); }

std::string unit_getTypeShortName(const TypeDatabase& db, const Units& r, int i)
{
    const Unit& u = recordTable_slot(r, i);
    return objectLine_typeName(db, u.type, u.keptType, objectInfo_getUnitShortName);
}

void unit_readLine(Map& map, std::string_view line)
{
    Units& r = map_getUnits(map);
    ObjectLineScan s{line};
    const int i = objectLine_takeSlot<kCap>(r, s);
    if (i < 0)
        return;
    Unit u;
    u.active = 1;
    if (!objectLine_readHead(map, s, u, objectInfo_getShortNamedUnit, objectInfo_numUnits)) {
        objectLine_keepNotUnderstood(r, s, i);
        return;
    }
    objectLine_readNumber(s, u.rotation, u.keptNumbers);
    objectLine_readAction(map_getTypes(map), s, u.action, u.keptAction);
    objectLine_readTag(s, u.keptTag);
    objectLine_readNumbers(s, u.keptNumbers, {&u.unknown1, &u.unknown2, &u.unknown3, &u.unknown4, &u.unknown5, &u.unknown6});
    objectLine_readTail(s, u.tail);
    recordTable_use(r, i) = std::move(u);
}

void unit_write(const Map& map, std::string& out)
{
    objectLine_writeTable(map_getUnits(map), 0, out, [&](const Unit& u, long number) {
        return objectLine_format(number, u.keptNumbers, {objectLine_ownerName(map, u.owner, u.keptOwner),
                                          objectLine_typeName(map_getTypes(map), u.type, u.keptType, objectInfo_getUnitShortName),
                                          u.health, u.pos.u, u.pos.v, u.rotation,
                                          objectLine_actionName(map_getTypes(map), u.action, u.keptAction),
                                          objectLine_tagName(map, u.trigger, u.keptTag), u.unknown1, u.unknown2,
                                          u.unknown3, u.unknown4, u.unknown5, u.unknown6});
    });
}

void unit_resolveTags(Map& map) { objectLine_resolveTags(map, map_getUnits(map)); }

void unit_onTriggerDeleted(Map& map, std::int32_t index) { objectLine_onTriggerDeleted(map_getUnits(map), index); }

} // namespace quib
