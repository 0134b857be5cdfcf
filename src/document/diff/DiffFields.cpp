/*
 * Turns record fields into text that can be compared between two maps, and copies single fields
 * from one map to another. Slot numbers mean little outside their own map, so references travel as
 * house names or hexadecimal IDs: referenceText writes that form and referenceIndex looks it up
 * again in the target. Reading goes from fieldText through valueText to integerText, while copying
 * goes from copyField through copyOne, and both paths ask listOf what a number refers to.
 * References are resolved against the records the target holds at the time of the call, so a
 * referenced trigger, team type, script type or task force has to be there before the field is
 * copied.
 */
#include "document/diff/DiffFields.h"

#include "document/Aircraft.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/Map.h"
#include "document/ScriptTypes.h"
#include "document/Structure.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Unit.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

namespace quib::diff {

namespace {

// Pads to eight upper-case digits, so 16777217 becomes "01000001". With the terminating null that
// takes nine bytes of the buffer. referenceIndex parses the same form back in base 16.
std::string hexID(std::uint32_t id)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", id);
    return buffer;
}

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// double, whatever the locale: 0.1 gives "0.1", not a rounded or padded form. Two different values
// therefore don't end up with the same text.
std::string number(double x)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The kinds for which keptObjectText has a case. integerText asks this first, so other records
// don't go looking for kept text.
bool isObject(RecordKind kind)
{
    return kind == RecordKind::Unit || kind == RecordKind::Infantry || kind == RecordKind::Structure ||
           kind == RecordKind::Aircraft;
}

// The owner or type text an object line keeps as read, "" when the field's
// value is written.
std::string keptObjectText(const Map& map, RecordKind kind, int slot, FieldList list)
{
    // Only the owner and the type can be asked for here: any list other than House is taken to
    // mean the type.
    const bool owner = list == FieldList::House;
    switch (kind) {
    case RecordKind::Unit:
        return owner ? unit_getKeptOwner(map_getUnits(map), slot) : unit_getKeptType(map_getUnits(map), slot);
    case RecordKind::Infantry:
        return owner ? infantry_getKeptOwner(map_getInfantry(map), slot)
                     : infantry_getKeptType(map_getInfantry(map), slot);
    case RecordKind::Structure:
        return owner ? structure_getKeptOwner(map_getStructures(map), slot)
                     : structure_getKeptType(map_getStructures(map), slot);
    case RecordKind::Aircraft:
        return owner ? aircraft_getKeptOwner(map_getAircrafts(map), slot)
                     : aircraft_getKeptType(map_getAircrafts(map), slot);
    default: return {};
    }
}

// Gives "none" for a negative or too large value as well as for a free slot. The range is tested
// on the 64-bit value, before narrowing: 65536 cast to 16 bits would become 0 and name the house
// in slot 0.
std::string houseText(const Map& map, std::int64_t v)
{
    const Houses& h = map_getHouses(map);
    if (v >= 0 && v < kHouseSlots && !house_isFree(h, static_cast<std::int16_t>(v)))
        return house_getName(h, static_cast<std::int16_t>(v));
    return "none";
}

// What a reference of the list names in `map`, as a text every map reads
// alike; nothing for a list that holds no reference.
std::optional<std::string> referenceText(const Map& map, FieldList list, std::int64_t v)
{
    const auto id = [](bool active, std::uint32_t value) { return active ? hexID(value) : std::string("none"); };
    const int i = static_cast<int>(v);
    switch (list) {
    case FieldList::House: return houseText(map, v);
    case FieldList::Trigger: {
        const Triggers& t = map_getTriggers(map);
        return id(i >= 0 && i < kTriggerCapacity && trigger_isActive(t, i), trigger_getID(t, i));
    }
    case FieldList::Teamtype: {
        const Teamtypes& t = map_getTeamtypes(map);
        return id(i >= 0 && i < kTeamtypeCapacity && teamtype_isActive(t, i), teamtype_getID(t, i));
    }
    case FieldList::Scripttype: {
        const Scripttypes& t = map_getScripttypes(map);
        return id(i >= 0 && i < kScripttypeCapacity && scripttype_isActive(t, i), scripttype_getID(t, i));
    }
    case FieldList::Taskforce: {
        const Taskforces& t = map_getTaskforces(map);
        return id(i >= 0 && i < kTaskforceCapacity && taskforce_isActive(t, i), taskforce_getID(t, i));
    }
    // No value tells the callers that the number is not a reference, which is different from the
    // text "none", a reference that points at nothing. integerText then goes on to type names, and
    // copyOne keeps the number as it is.
    default: return std::nullopt;
    }
}

// The index in `map` of what `text` (a referenceText) names; nothing when
// the text names no record there.
std::optional<std::int64_t> referenceIndex(Map& map, FieldList list, const std::string& text)
{
    std::uint32_t id = 0;
    const bool isNone = text == "none";
    // House names are not hexadecimal and "none" is not a number, so both bypass the parser. For
    // the rest the whole text must be consumed: "0100000A" passes, but "0100000G" stops at the G
    // and is refused.
    if (list != FieldList::House && !isNone) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, 16);
        if (ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
    }
    switch (list) {
    case FieldList::House: {
        // Unlike the scripting lists below, which have an index for "none", a house reference of
        // "none" yields nothing. copyOne then reports failure and leaves the target's field alone.
        if (isNone)
            return std::nullopt;
        const std::int16_t slot = house_getNamedOrDeclare(map, text);
        return slot >= 0 && slot < kHouseSlots ? std::optional<std::int64_t>(slot) : std::nullopt;
    }
    case FieldList::Trigger: return isNone ? kTriggerNone : trigger_getIDd(map_getTriggers(map), id);
    case FieldList::Teamtype: return isNone ? kTeamtypeNone : teamtype_getIDd(map_getTeamtypes(map), id);
    case FieldList::Scripttype: return isNone ? kScripttypeNone : scripttype_getIDd(map_getScripttypes(map), id);
    case FieldList::Taskforce: return isNone ? kTaskforceNone : taskforce_getIDd(map_getTaskforces(map), id);
    default: return std::nullopt;
    }
}

// The list a field's value indexes; an action's second parameter names a
// trigger or a team type when its type says so.
FieldList listOf(const Map& map, RecordKind kind, int slot, int field, int sub)
{
    const FieldInfo* info = fields_info(kind, field);
    if (!info)
        return FieldList::None;
    // The same stored number can index different tables here, so the action's current type has to
    // be read from the record itself. For TriggerRef::Number the field is plain, and its text is
    // the decimal number.
    if (kind == RecordKind::TriggerAction && field == static_cast<int>(TriggerActionField::Param2)) {
        switch (trigger_actionParam2Ref(trigger_getActionType(map_getTriggers(map), slot, sub))) {
        case TriggerRef::Trigger: return FieldList::Trigger;
        case TriggerRef::Teamtype: return FieldList::Teamtype;
        case TriggerRef::Number: return FieldList::None;
        }
    }
    return info->list;
}

// The order of the tests matters. Text kept from an object line comes first, since it stands for
// what the line said where the stored index does not; then references, then type names from the
// map's own database, and last the plain decimal number.
std::string integerText(const Map& map, RecordKind kind, int slot, int field, int sub, std::int64_t v)
{
    const FieldList list = listOf(map, kind, slot, field, sub);
    if (isObject(kind) && (list == FieldList::House || std::strcmp(fields_info(kind, field)->name, "Type") == 0))
        if (std::string kept = keptObjectText(map, kind, slot, list); !kept.empty())
            return kept;
    if (auto ref = referenceText(map, list, v))
        return *ref;
    const TypeDatabase& db = map_getTypes(map);
    const int i = static_cast<int>(v);
    switch (list) {
    case FieldList::UnitType: return objectInfo_getUnitShortName(db, i);
    case FieldList::InfantryType: return objectInfo_getInfantryShortName(db, i);
    case FieldList::BuildingType: return objectInfo_getBuildingShortName(db, i);
    case FieldList::AircraftType: return objectInfo_getAircraftShortName(db, i);
    // Terrain is looked up by the record's slot rather than by the field's value, unlike the other
    // type names.
    case FieldList::TerrainType: return terrain_getName(db, map_getTerrain(map), slot);
    case FieldList::Theme: return objectInfo_getThemeShortName(db, i);
    case FieldList::Movie: return objectInfo_getMovieShortName(db, i);
    case FieldList::Action: return objectInfo_getActionShortName(db, i);
    case FieldList::TaskforceKind: return taskforce_kindShortName(db, i);
    default: return std::to_string(v);
    }
}

std::string valueText(const Map& map, RecordKind kind, int slot, int field, int sub)
{
    const FieldValue value = fields_get(map, kind, slot, field, sub);
    if (const auto* n = std::get_if<std::int64_t>(&value))
        return integerText(map, kind, slot, field, sub, *n);
    if (const auto* x = std::get_if<double>(&value))
        return number(*x);
    // The quotes keep an empty string visible and tell the string "5" from the number 5.
    if (const auto* s = std::get_if<std::string>(&value))
        return "\"" + *s + "\"";
    const Coordinate c = std::get<Coordinate>(value);
    return std::to_string(c.u) + "," + std::to_string(c.v);
}

bool isAllies(RecordKind kind, int field)
{
    return kind == RecordKind::House && field == static_cast<int>(HouseField::Allies);
}

// The sub positions a field takes as one value: a house's allies, a tunnel's
// steps; 0 for a field of one value (or of the record's positions).
int subsOf(RecordKind kind, int field)
{
    const FieldInfo* info = fields_info(kind, field);
    return info && info->subCount > 0 ? info->subCount : 0;
}

// Carries one value across. A reference is turned to text in `from` and back to an index in `to`,
// so a trigger at index 3 in one map may be stored as 7 in the other. Other values, type indexes
// among them, pass unchanged.
bool copyOne(const Map& from, int fromSlot, Map& to, int toSlot, RecordKind kind, int field, int sub)
{
    FieldValue value = fields_get(from, kind, fromSlot, field, sub);
    if (const auto* n = std::get_if<std::int64_t>(&value)) {
        // The list is taken from the source record, so an action's second parameter is read by the
        // source's action type, whatever type the target's action has at that moment.
        const FieldList list = listOf(from, kind, fromSlot, field, sub);
        if (auto ref = referenceText(from, list, *n)) {
            const std::optional<std::int64_t> index = referenceIndex(to, list, *ref);
            // Leaves before fields_set, so the target's field keeps its old value when the
            // reference can't be resolved.
            if (!index)
                return false;
            value = *index;
        }
    }
    return fields_set(to, kind, toSlot, field, value, sub);
}

} // namespace

int fieldCount(RecordKind kind) { return fields_count(kind); }

// Lowers only the first letter, so "Type" becomes "type". An unknown field gives an empty name.
std::string fieldName(RecordKind kind, int field)
{
    const FieldInfo* info = fields_info(kind, field);
    std::string name = info ? info->name : "";
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

// A tube's cell fields don't count as positions here.
bool isPositionField(RecordKind kind, int field)
{
    const FieldInfo* info = fields_info(kind, field);
    return info && info->type == FieldType::Cell && kind != RecordKind::Tube;
}

std::string fieldText(const Map& map, RecordKind kind, int slot, int field, int sub)
{
    if (isAllies(kind, field)) {
        std::vector<std::string> names;
        const Houses& h = map_getHouses(map);
        for (std::int16_t k = 0; k < kHouseSlots; ++k)
            if (k != slot && !house_isFree(h, k) && house_isAlly(h, static_cast<std::int16_t>(slot), k))
                names.push_back(house_getName(h, k));
        // Sorted by name, so that two maps with the same alliances but another house order give
        // the same text.
        std::sort(names.begin(), names.end());
        std::string text;
        for (const std::string& n : names)
            text += (text.empty() ? "" : " ") + n;
        return text.empty() ? "none" : text;
    }
    if (const int subs = subsOf(kind, field); subs > 0) {
        // The positions in use, up to the last one that is not -1.
        std::vector<std::string> values;
        // Counts the positions up to the last one in use. Values 3, -1, 5, -1, -1 give used = 3
        // and the text "3 -1 5": a gap in the middle stays, the unused tail goes. If all are -1,
        // the result is "none".
        std::size_t used = 0;
        for (int k = 0; k < subs; ++k) {
            values.push_back(valueText(map, kind, slot, field, k));
            if (values.back() != "-1")
                used = values.size();
        }
        std::string text;
        for (std::size_t k = 0; k < used; ++k)
            text += (k ? " " : "") + values[k];
        return text.empty() ? "none" : text;
    }
    return valueText(map, kind, slot, field, sub);
}

bool copyField(const Map& from, int fromSlot, Map& to, int toSlot, RecordKind kind, int field, int sub)
{
    if (isAllies(kind, field)) {
        // By name: the other map's slots may hold the houses in another order.
        const Houses& src = map_getHouses(from);
        Houses& dst = map_getHouses(to);
        // Walks the target's houses, not the source's. An ally the target doesn't have is passed
        // over rather than declared, and a target house unknown to the source is set to not
        // allied.
        for (std::int16_t k = 0; k < kHouseSlots; ++k) {
            if (k == toSlot || house_isFree(dst, k))
                continue;
            // A house in slot 2 of the source may sit in slot 5 of the target; the bit is read at
            // 2 and written at 5.
            const std::int16_t other = house_getNamed(src, house_getName(dst, k));
            const std::int64_t ally =
                other >= 0 && other < kHouseSlots && house_isAlly(src, static_cast<std::int16_t>(fromSlot), other);
            if (fields_get(to, kind, toSlot, field, k) != FieldValue(ally))
                fields_set(to, kind, toSlot, field, ally, k);
        }
        return true;
    }
    if (const int subs = subsOf(kind, field); subs > 0) {
        bool ok = true;
        // copyOne stands before `&& ok` so that it still runs after an earlier failure. The
        // remaining positions are copied, and the result is false if one of them failed.
        for (int k = 0; k < subs; ++k)
            ok = copyOne(from, fromSlot, to, toSlot, kind, field, k) && ok;
        return ok;
    }
    return copyOne(from, fromSlot, to, toSlot, kind, field, sub);
}

} // namespace quib::diff
