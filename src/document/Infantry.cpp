/*
 * Fills the infantry table from the body lines of its section and turns it back into such lines,
 * with setters and getters for the fields this table has beyond the shared ones. Almost all the
 * work is done by the objectLine and recordTable templates; this code supplies the record's member
 * pointers, the order of the fields on a line and the lookups for names. Reader, writer and the
 * setters' position numbers all describe one line layout, so a change to one has to be made in the
 * others. Text that cannot be held as a number or a resolved name travels in the record's kept
 * members from reading to writing.
 */
#include "document/Infantry.h"

#include "core/Text.h"
#include "document/Map.h"
#include "document/Triggers.h"
#include "document/ModuleAlloc.h"
#include "typedb/ObjectInfo.h"

namespace quib {

namespace {
constexpr int kCap = kInfantryCapacity;
using Record = InfantryRecord;
} // namespace

// Needs map_getInfantry, and so Map.h, because the shared operations find this table through the
// map. The short name function is the same one that infantry_write uses for types.
QUIB_OBJECT_TABLE_DEFINE(infantry, Infantry, kCap, "infantrys", objectInfo_getInfantryShortName, map_getInfantry)
QUIB_OBJECT_ACTION_DEFINE(infantry, Infantry, kCap)

void infantry_setRotation(Infantry& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::rotation, v, 7); }
// The last argument is the field's place among the comma-separated values, counted from 0: house
// 0, type 1, health 2, x 3, y 4, subtile 5, mission 6, rotation 7, tag 8, then unknown2 to
// unknown6 at 9 to 13.
void infantry_setSubtile(Infantry& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::subtile, v, 5); }
void infantry_setUnknown2(Infantry& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown2, v, 9); }
void infantry_setUnknown3(Infantry& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown3, v, 10); }
void infantry_setUnknown4(Infantry& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown4, v, 11); }
void infantry_setUnknown5(Infantry& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown5, v, 12); }
void infantry_setUnknown6(Infantry& r, int i, std::int16_t v) { objectLine_setNumber<kCap>(r, i, &Record::unknown6, v, 13); }

std::int16_t infantry_getRotation(const Infantry& r, int i) { return recordTable_get<kCap>(r, i, &Record::rotation); }
std::int16_t infantry_getSubtile(const Infantry& r, int i) { return recordTable_get<kCap>(r, i, &Record::subtile); }
std::int16_t infantry_getUnknown2(const Infantry& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown2); }
std::int16_t infantry_getUnknown3(const Infantry& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown3); }
std::int16_t infantry_getUnknown4(const Infantry& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown4); }
std::int16_t infantry_getUnknown5(const Infantry& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown5); }
std::int16_t infantry_getUnknown6(const Infantry& r, int i) { return recordTable_get<kCap>(r, i, &Record::unknown6); }

void infantry_readLine(Map& map, std::string_view line)
{
    // The callback starts at subtile, the sixth value, and each call in it takes up the scan where
    // the last one stopped, so the order of the calls is the order of the values on the line.
    objectLine_readRecord<kCap>(map, map_getInfantry(map), line, objectInfo_getShortNamedInfantry,
                                objectInfo_numInfantry, [&](ObjectLineScan& s, Record& u) {
                                    objectLine_readNumber(s, u.subtile, u.keptNumbers);
                                    objectLine_readAction(map_getTypes(map), s, u.action, u.keptAction);
                                    objectLine_readNumber(s, u.rotation, u.keptNumbers);
                                    objectLine_readTag(s, u.keptTag);
                                    objectLine_readNumbers(s, u.keptNumbers,
                                                           {&u.unknown2, &u.unknown3, &u.unknown4, &u.unknown5,
                                                            &u.unknown6});
                                });
}

void infantry_write(const Map& map, std::string& out)
{
    objectLine_writeTable(map_getInfantry(map), 0, out, [&](const Record& u, long number) {
        // The values stand in the order in which infantry_readLine takes them. Owner, type, action
        // and tag are each passed with their kept text beside the resolved value.
        return objectLine_format(number, u.keptNumbers, {objectLine_ownerName(map, u.owner, u.keptOwner),
                                          objectLine_typeName(map_getTypes(map), u.type, u.keptType, objectInfo_getInfantryShortName),
                                          u.health, u.pos.u, u.pos.v, u.subtile,
                                          objectLine_actionName(map_getTypes(map), u.action, u.keptAction), u.rotation,
                                          objectLine_tagName(map, u.trigger, u.keptTag), u.unknown2, u.unknown3,
                                          u.unknown4, u.unknown5, u.unknown6});
    });
}

} // namespace quib
