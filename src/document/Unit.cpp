/*
 * Connects the unit table to the shared object-table code and maps a unit to the fields of its
 * [Units] line. The macros supply the operations common to object tables, and the functions here
 * add rotation and the six unnamed numbers. Reading and writing hand the record work to the
 * objectLine_ helpers and supply only what is particular to units. The field order in the reader,
 * the writer and the setters' position numbers has to agree.
 */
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

QUIB_OBJECT_TABLE_DEFINE(unit, Units, kCap, "units", objectInfo_getUnitShortName, map_getUnits)
QUIB_OBJECT_ACTION_DEFINE(unit, Units, kCap)

void unit_setRotation(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::rotation, v, 5); }
// The last argument is the field's position in the line's value, counted from 0 as in the list in
// unit_write. Rotation is 5, after owner, type, health, u and v; action and tag take 6 and 7, so
// these fields run from 8 to 13. Moving a field means changing both places.
void unit_setUnknown1(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown1, v, 8); }
void unit_setUnknown2(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown2, v, 9); }
void unit_setUnknown3(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown3, v, 10); }
void unit_setUnknown4(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown4, v, 11); }
void unit_setUnknown5(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown5, v, 12); }
void unit_setUnknown6(Units& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Unit::unknown6, v, 13); }

std::int16_t unit_getRotation(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::rotation); }
std::int16_t unit_getUnknown1(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown1); }
std::int16_t unit_getUnknown2(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown2); }
std::int16_t unit_getUnknown3(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown3); }
std::int16_t unit_getUnknown4(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown4); }
std::int16_t unit_getUnknown5(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown5); }
std::int16_t unit_getUnknown6(const Units& r, int i) { return recordTable_get<kCap>(r, i, &Unit::unknown6); }

void unit_readLine(Map& map, std::string_view line)
{
    // The callback starts at rotation, the sixth field. Its calls share one scan, so they must
    // stay in the order of the fields on the line.
    objectLine_readRecord<kCap>(map, map_getUnits(map), line, objectInfo_getShortNamedUnit, objectInfo_numUnits,
                                [&](ObjectLineScan& s, Unit& u) {
                                    objectLine_readNumber(s, u.rotation, u.keptNumbers);
                                    objectLine_readAction(map_getTypes(map), s, u.action, u.keptAction);
                                    objectLine_readTag(s, u.keptTag);
                                    objectLine_readNumbers(s, u.keptNumbers,
                                                           {&u.unknown1, &u.unknown2, &u.unknown3, &u.unknown4,
                                                            &u.unknown5, &u.unknown6});
                                });
}

void unit_write(const Map& map, std::string& out)
{
    // Names are built from the stored reference together with the text kept at reading, so a name
    // that could not be resolved can still be written. The 14 values must stay in line order.
    objectLine_writeTable(map_getUnits(map), 0, out, [&](const Unit& u, long number) {
        return objectLine_format(number, u.keptNumbers, {objectLine_ownerName(map, u.owner, u.keptOwner),
                                          objectLine_typeName(map_getTypes(map), u.type, u.keptType, objectInfo_getUnitShortName),
                                          u.health, u.pos.u, u.pos.v, u.rotation,
                                          objectLine_actionName(map_getTypes(map), u.action, u.keptAction),
                                          objectLine_tagName(map, u.trigger, u.keptTag), u.unknown1, u.unknown2,
                                          u.unknown3, u.unknown4, u.unknown5, u.unknown6});
    });
}

} // namespace quib
