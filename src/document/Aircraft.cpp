/*
 * Supplies the aircraft table with what the shared object table code cannot know: its capacity,
 * its own number fields and the layout of its line. Reading and writing mirror each other: the
 * reader's lambda takes the fields from rotation on in line order, and the writer lists the whole
 * value in that same order. Text that a field cannot reproduce travels beside it in the record's
 * kept members and is handed back to the formatter.
 */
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

QUIB_OBJECT_TABLE_DEFINE(aircraft, Aircrafts, kCap, "aircrafts", objectInfo_getAircraftShortName, map_getAircrafts)
QUIB_OBJECT_ACTION_DEFINE(aircraft, Aircrafts, kCap)

void aircraft_setRotation(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::rotation, v, 5); }
// The last argument is the field's position in the list that aircraft_write formats, counted from
// 0: house 0, type 1, health 2, x 3, y 4, rotation 5, mission 6, tag 7, then the unknown fields 8
// to 11. Moving a field there means changing its number here too.
void aircraft_setUnknown1(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown1, v, 8); }
void aircraft_setUnknown2(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown2, v, 9); }
void aircraft_setUnknown3(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown3, v, 10); }
void aircraft_setUnknown4(Aircrafts& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown4, v, 11); }

std::int16_t aircraft_getRotation(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::rotation); }
std::int16_t aircraft_getUnknown1(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown1); }
std::int16_t aircraft_getUnknown2(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown2); }
std::int16_t aircraft_getUnknown3(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown3); }
std::int16_t aircraft_getUnknown4(const Aircrafts& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown4); }

void aircraft_readLine(Map& map, std::string_view line)
{
    objectLine_readRecord<kCap>(map, map_getAircrafts(map), line, objectInfo_getShortNamedAircraft,
                                objectInfo_numAircraft, [&](ObjectLineScan& s, Record& u) {
                                    // These calls must stay in the order of the line's fields,
                                    // since they all read from the one scan.
                                    objectLine_readNumber(s, u.rotation, u.keptNumbers);
                                    objectLine_readAction(map_getTypes(map), s, u.action, u.keptAction);
                                    objectLine_readTag(s, u.keptTag);
                                    objectLine_readNumbers(s, u.keptNumbers,
                                                           {&u.unknown1, &u.unknown2, &u.unknown3, &u.unknown4});
                                });
}

void aircraft_write(const Map& map, std::string& out)
{
    objectLine_writeTable(map_getAircrafts(map), 0, out, [&](const Record& u, long number) {
        // Each name goes out with its kept text beside it, so that a name without an index can
        // still be written.
        return objectLine_format(number, u.keptNumbers, {objectLine_ownerName(map, u.owner, u.keptOwner),
                                          objectLine_typeName(map_getTypes(map), u.type, u.keptType, objectInfo_getAircraftShortName),
                                          u.health, u.pos.u, u.pos.v, u.rotation,
                                          objectLine_actionName(map_getTypes(map), u.action, u.keptAction),
                                          objectLine_tagName(map, u.trigger, u.keptTag), u.unknown1, u.unknown2,
                                          u.unknown3, u.unknown4});
    });
}

} // namespace quib
