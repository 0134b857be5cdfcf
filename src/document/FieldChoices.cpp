// The record-level side of the field descriptors: kept texts, the choices
// of list fields and the records of a kind in use, as windows show them.
#include "document/Fields.h"

#include "document/AITriggers.h"
#include "document/Aircraft.h"
#include "document/Basic.h"
#include "document/Celltags.h"
#include "document/House.h"
#include "document/Infantry.h"
#include "document/Lighting.h"
#include "document/Map.h"
#include "document/ScenarioFlags.h"
#include "document/ScriptTypes.h"
#include "document/Structure.h"
#include "document/TaskForces.h"
#include "document/TeamTypes.h"
#include "document/Terrain.h"
#include "document/Triggers.h"
#include "document/Tube.h"
#include "document/Unit.h"
#include "document/VariableNames.h"
#include "document/Waypoint.h"
#include "core/Text.h"
#include "typedb/ObjectInfo.h"

#include <algorithm>
#include <array>

namespace quib {

namespace {

// Gives the record at a slot, or null when the slot is negative or past the records the table
// holds now. It does not ask whether the slot is in use, so callers that care must test that
// themselves.
template <class Table>
const auto* objectRecord(const Table& t, int slot)
{
    return slot >= 0 && static_cast<std::size_t>(slot) < t.records.size() ? &t.records[static_cast<std::size_t>(slot)]
                                                                          : nullptr;
}

// Gives nullopt both for a field number outside the array and for a field that has no kept text. A
// caller cannot tell the two apart.
template <class T, std::size_t N>
std::optional<std::string> keptAt(const std::array<std::optional<T>, N>& kept, int field)
{
    if (field < 0 || static_cast<std::size_t>(field) >= N)
        return std::nullopt;
    return kept[static_cast<std::size_t>(field)];
}

// The kept texts every object line has: owner, type, tag and the health
// number (the third field of every line).
template <class Record>
std::optional<std::string> keptOfObject(const Record* r, int owner, int type, int health, int trigger, int field)
{
    // The null test lets callers hand over the result of objectRecord unchecked.
    if (!r)
        return std::nullopt;
    if (field == owner)
        return r->keptOwner;
    if (field == type)
        return r->keptType;
    if (field == trigger)
        return r->keptTag;
    // The kept numbers are looked up by position counted from 0, so the third field is 2. With no
    // text kept there, control falls through to the nullopt at the end.
    if (field == health)
        if (const std::string* text = objectKeptNumbers_find(r->keptNumbers, 2))
            return *text;
    return std::nullopt;
}

// Units, infantry and aircraft share this one reader, which takes the unit's field numbers for all
// three. Owner, Type, Health, Action and Trigger must therefore have the same numbers in the three
// enums. The assertion compares Action alone, so a change to one of the others has to be made in
// all three by hand.
template <class Record>
std::optional<std::string> keptOfMobile(const Record* r, int field)
{
    static_assert(static_cast<int>(UnitField::Action) == static_cast<int>(InfantryField::Action) &&
                  static_cast<int>(UnitField::Action) == static_cast<int>(AircraftField::Action));
    if (r && field == static_cast<int>(UnitField::Action))
        return r->keptAction;
    return keptOfObject(r, static_cast<int>(UnitField::Owner), static_cast<int>(UnitField::Type),
                        static_cast<int>(UnitField::Health), static_cast<int>(UnitField::Trigger), field);
}

// Searches the kept texts in order and returns the first one of this field. The list holds entries
// only for fields with a kept text, so finding nothing is the ordinary case.
std::optional<std::string> keptOfTrigger(const std::vector<TriggerText>& kept, int field)
{
    for (const TriggerText& k : kept)
        if (k.field == field)
            return k.text;
    return std::nullopt;
}

// The kept-text field of a trigger record's field.
std::optional<int> triggerKeptField(TriggerRecordField f)
{
    switch (f) {
    case TriggerRecordField::House: return kTriggerFieldHouse;
    case TriggerRecordField::Seq: return kTriggerFieldLink;
    case TriggerRecordField::TagRepeating: return kTriggerFieldTagRepeating;
    case TriggerRecordField::ReqEvents: return kTriggerFieldReqEvents;
    case TriggerRecordField::Unknown1:
    case TriggerRecordField::Unknown2:
    case TriggerRecordField::Unknown3:
    case TriggerRecordField::Unknown4:
    case TriggerRecordField::Unknown5:
        // Both numberings must run through the five unknown fields without a gap: Unknown3 lies 2
        // after Unknown1 and so becomes kTriggerFieldUnknown1 + 2.
        return kTriggerFieldUnknown1 + (static_cast<int>(f) - static_cast<int>(TriggerRecordField::Unknown1));
    // A name has no kept text. A number outside the enum ends at the same nullopt, so callers may
    // cast a field number without testing it first.
    case TriggerRecordField::Name: break;
    }
    return std::nullopt;
}

// Translates a field number into the key under which the house module keeps the text. Name has no
// key, and a number that matches no case gives nullopt as well, which fields_keptText relies on
// when it casts an unchecked field.
std::optional<HouseKey> houseKeyOf(HouseField f)
{
    switch (f) {
    case HouseField::Credits: return HouseKey::credits;
    case HouseField::Edge: return HouseKey::edge;
    case HouseField::ActsLike: return HouseKey::actsLike;
    case HouseField::TechLevel: return HouseKey::techLevel;
    case HouseField::IQ: return HouseKey::iq;
    case HouseField::PlayerControl: return HouseKey::playerControl;
    case HouseField::Color: return HouseKey::color;
    case HouseField::Side: return HouseKey::side;
    case HouseField::PercentBuild: return HouseKey::percentBuilt;
    case HouseField::Allies: return HouseKey::allies;
    case HouseField::Name: break;
    }
    return std::nullopt;
}

// Every entry of a type table, by index.
template <class Name>
std::vector<Choice> typeChoices(const TypeDatabase& db, int count, Name name)
{
    // Each value is the entry's index in the type table. The event and action lists replace it
    // with an ID afterwards.
    std::vector<Choice> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back({i, name(db, i)});
    return out;
}

// The records in use of a scripting table, by their names.
template <class Active, class Name>
std::vector<Choice> recordChoices(int capacity, Active active, Name name)
{
    // The value is the slot, not the place in the list: if only slots 0 and 3 are in use, the
    // choices are valued 0 and 3. fields_recordsInUse depends on this when it turns choices into
    // records.
    std::vector<Choice> out;
    for (int i = 0; i < capacity; ++i)
        if (active(i))
            out.push_back({i, name(i)});
    return out;
}

// A team type's references as the file names them while they name no
// record (an ID no script type or task force has, a text that is no ID),
// and a house name or waypoint code kept as read.
std::optional<std::string> keptOfTeamtype(const Map& map, int slot, int field)
{
    const Teamtype* r = objectRecord(map_getTeamtypes(map), slot);
    if (!r)
        return std::nullopt;
    // The order of the tests matters. A reference that resolves has nothing to show, else the text
    // as read wins, and only without one is the stored ID written out as text.
    const auto reference = [](bool resolved, const std::optional<std::string>& text,
                              std::uint32_t id) -> std::optional<std::string> {
        if (resolved)
            return std::nullopt;
        if (text)
            return text;
        std::string hex;
        text_appendHex8(hex, id);
        return hex;
    };
    switch (static_cast<TeamtypeField>(field)) {
    case TeamtypeField::Script:
        // Resolved means that the slot referred to is in use at this moment. A team type whose
        // script slot is not active therefore shows the text or ID it still holds.
        return reference(scripttype_isActive(map_getScripttypes(map), r->script) != 0, r->scriptText, r->scriptID);
    case TeamtypeField::Taskforce:
        return reference(taskforce_isActive(map_getTaskforces(map), r->taskforce) != 0, r->taskforceText,
                         r->taskforceID);
    case TeamtypeField::House: return r->houseText;
    case TeamtypeField::Waypoint:
        // This text is a plain string, not an optional, so empty stands for "nothing kept" and has
        // to be turned into nullopt for the caller.
        if (!r->waypointText.empty())
            return r->waypointText;
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Entries valued first, first + 1, ... labelled with the numbers from `label`.
std::vector<Choice> numbered(int first, int count, int label)
{
    std::vector<Choice> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back({first + i, std::to_string(label + i)});
    return out;
}

} // namespace

// Answers nullopt in three cases alike: the field has no kept text, the slot or position does not
// exist, or the kind keeps none. The slot means nothing for Basic, SpecialFlags and Lighting, and
// the sub position counts only for trigger events, trigger actions and task force lines.
std::optional<std::string> fields_keptText(const Map& map, RecordKind kind, int slot, int field, int sub)
{
    switch (kind) {
    case RecordKind::Basic:
        if (field >= 0 && field < kBasicFieldCount)
            return basic_getKeptValue(map_getBasic(map), static_cast<BasicField>(field));
        return std::nullopt;
    case RecordKind::SpecialFlags: return keptAt(map_getSpecialFlags(map).keptValues, field);
    case RecordKind::Lighting: return keptAt(map_getLighting(map).keptValues, field);
    case RecordKind::House:
        // The slot is tested as an int before it is narrowed. The other way round, slot 65536
        // would become 0 as a 16-bit number and answer for the first house.
        if (const auto key = houseKeyOf(static_cast<HouseField>(field)); key && slot >= 0 && slot < kHouseSlots)
            return house_getKeptValue(map_getHouses(map), static_cast<std::int16_t>(slot), *key);
        return std::nullopt;
    case RecordKind::Unit: return keptOfMobile(objectRecord(map_getUnits(map), slot), field);
    case RecordKind::Infantry: return keptOfMobile(objectRecord(map_getInfantry(map), slot), field);
    case RecordKind::Aircraft: return keptOfMobile(objectRecord(map_getAircrafts(map), slot), field);
    case RecordKind::Structure: {
        const Structure* s = objectRecord(map_getStructures(map), slot);
        const int upgrade1 = static_cast<int>(StructureField::Upgrade1);
        // The upgrade fields must follow each other in the enum, since the distance from Upgrade1
        // is the index into keptUpgrade: the second upgrade gives 1. Other fields go on to the
        // reader all objects share.
        if (s && field >= upgrade1 && field < upgrade1 + kUpgradeSlots)
            return s->keptUpgrade[static_cast<std::size_t>(field - upgrade1)];
        return keptOfObject(s, static_cast<int>(StructureField::Owner), static_cast<int>(StructureField::Type),
                            static_cast<int>(StructureField::Health), static_cast<int>(StructureField::Trigger),
                            field);
    }
    case RecordKind::Terrain:
        if (const TerrainObject* t = objectRecord(map_getTerrain(map), slot);
            t && field == static_cast<int>(TerrainField::Type))
            return t->keptName;
        return std::nullopt;
    case RecordKind::Celltag:
        if (const Celltag* c = objectRecord(map_getCelltags(map), slot);
            c && c->readID && field == static_cast<int>(CelltagField::Tag))
        {
            // The cell tag keeps a number rather than a text, so the text is made here on each
            // call.
            std::string id;
            text_appendHex8(id, *c->readID);
            return id;
        }
        return std::nullopt;
    // Events and actions keep their texts by field number, in the order of
    // their field enums.
    case RecordKind::Trigger: {
        const Triggers& t = map_getTriggers(map);
        const auto kept = triggerKeptField(static_cast<TriggerRecordField>(field));
        // The active test must come before the record is indexed below, because the slot arrives
        // unchecked and the vector access does not test it.
        if (!kept || !trigger_isActive(t, slot))
            return std::nullopt;
        return keptOfTrigger(t.records[static_cast<std::size_t>(slot)].kept, *kept);
    }
    case RecordKind::TriggerEvent:
        // This one test covers both indexes used below: the trigger must be active and the
        // position must lie below its event count. The actions do the same with their own count.
        if (!fields_exists(map, kind, slot, sub))
            return std::nullopt;
        return keptOfTrigger(
            map_getTriggers(map).records[static_cast<std::size_t>(slot)].events[static_cast<std::size_t>(sub)].kept,
            field);
    case RecordKind::TriggerAction:
        if (!fields_exists(map, kind, slot, sub))
            return std::nullopt;
        return keptOfTrigger(
            map_getTriggers(map).records[static_cast<std::size_t>(slot)].actions[static_cast<std::size_t>(sub)].kept,
            field);
    case RecordKind::Teamtype: return keptOfTeamtype(map, slot, field);
    case RecordKind::TaskforceLine:
        if (field == static_cast<int>(TaskforceLineField::Kind))
            return taskforce_getKeptTypeName(map_getTaskforces(map), slot, sub);
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Builds the entries of one list, either from the type database or from the records in the map.
// The context is read by the Upgrade list alone, which takes it as the building type whose
// upgrades are wanted. What a value stands for depends on the list: an index, a slot or an ID.
std::vector<Choice> fields_listChoices(const Map& map, const TypeDatabase& db, FieldList list, std::int64_t context)
{
    switch (list) {
    case FieldList::House: {
        const Houses& h = map_getHouses(map);
        std::vector<Choice> out;
        // Unnamed houses are left out, and a name is listed only at the slot that house_getNamed
        // gives for it. If slots 2 and 5 share a name and the lookup answers 2, slot 5 is skipped,
        // so no name appears twice.
        for (std::int16_t i = 0; i < kHouseSlots; ++i)
            if (std::string name = house_getName(h, i); !name.empty() && house_getNamed(h, name) == i)
                out.push_back({i, std::move(name)});
        return out;
    }
    case FieldList::Theme: return typeChoices(db, objectInfo_numThemes(db), objectInfo_getThemeName);
    case FieldList::Movie: return typeChoices(db, objectInfo_numMovies(db), objectInfo_getMovieName);
    case FieldList::Colour: return typeChoices(db, objectInfo_numColors(db), objectInfo_getColorName);
    case FieldList::UnitType: return typeChoices(db, objectInfo_numUnits(db), objectInfo_getUnitName);
    case FieldList::InfantryType: return typeChoices(db, objectInfo_numInfantry(db), objectInfo_getInfantryName);
    case FieldList::BuildingType: return typeChoices(db, objectInfo_numBuildings(db), objectInfo_getBuildingName);
    case FieldList::AircraftType: return typeChoices(db, objectInfo_numAircraft(db), objectInfo_getAircraftName);
    case FieldList::TerrainType: return typeChoices(db, objectInfo_numTerrain(db), objectInfo_getTerrainName);
    case FieldList::Action: return typeChoices(db, objectInfo_numActions(db), objectInfo_getActionName);
    // Events and actions hold the kind's ID, not its place in the database.
    case FieldList::TriggerEventKind: {
        std::vector<Choice> out = typeChoices(db, objectInfo_numTriggerEvents(db), objectInfo_getTriggerEventName);
        // The value still holds the table index here and is read as the argument before the ID
        // overwrites it. Running the loop a second time would look up an ID as if it were an
        // index.
        for (Choice& c : out)
            c.value = objectInfo_getTriggerEventID(db, static_cast<int>(c.value));
        return out;
    }
    case FieldList::TriggerActionKind: {
        std::vector<Choice> out = typeChoices(db, objectInfo_numTriggerActions(db), objectInfo_getTriggerActionName);
        for (Choice& c : out)
            c.value = objectInfo_getTriggerActionID(db, static_cast<int>(c.value));
        return out;
    }
    case FieldList::ScriptAction: {
        // Valued by ID: a script line holds the action's ID.
        std::vector<Choice> out;
        const int n = objectInfo_numScriptActions(db);
        for (int i = 0; i < n; ++i)
            out.push_back({objectInfo_getScriptActionID(db, i), objectInfo_getScriptActionName(db, i)});
        return out;
    }
    case FieldList::TaskforceKind: return typeChoices(db, taskforce_kindCount(db), taskforce_kindName);
    case FieldList::Waypoint: return numbered(0, 100, 0);
    // The value is one less than the label: 0 is shown as "1" and 9 as "10".
    case FieldList::TechLevel: return numbered(0, 10, 1);
    case FieldList::Experience:
        return {{1, "1 - unexperienced"}, {2, "2 - med. experience(stripes)"}, {3, "3 - max. experience(star)"}};
    case FieldList::Upgrade: {
        // The building type's own upgrades, numbered by their order among
        // the type's powerups.
        std::vector<Choice> out;
        const std::int16_t n = objectInfo_numPowerups(db);
        // The size is read before the entry is added, so the first match gets 0. If the powerups
        // at 3 and 7 belong to this building type, they are valued 0 and 1, and the database index
        // is not kept.
        for (std::int16_t p = 0; p < n; ++p)
            if (objectInfo_getPowerupPowerups(db, p) == context)
                out.push_back({static_cast<std::int64_t>(out.size()), objectInfo_getPowerupName(db, p)});
        return out;
    }
    case FieldList::Trigger: {
        const Triggers& t = map_getTriggers(map);
        // Triggers are scanned up to trigger_getNumTriggers, where the three lists below go up to
        // a fixed capacity. Slots inside that bound may still be inactive, hence the test.
        return recordChoices(
            trigger_getNumTriggers(t), [&](int i) { return trigger_isActive(t, i); },
            [&](int i) { return trigger_getName(t, i); });
    }
    case FieldList::Teamtype: {
        const Teamtypes& t = map_getTeamtypes(map);
        return recordChoices(
            kTeamtypeCapacity, [&](int i) { return teamtype_isActive(t, i) != 0; },
            [&](int i) { return teamtype_getName(t, i); });
    }
    case FieldList::Scripttype: {
        const Scripttypes& t = map_getScripttypes(map);
        return recordChoices(
            kScripttypeCapacity, [&](int i) { return scripttype_isActive(t, i) != 0; },
            [&](int i) { return scripttype_getName(t, i); });
    }
    case FieldList::Taskforce: {
        const Taskforces& t = map_getTaskforces(map);
        return recordChoices(
            kTaskforceCapacity, [&](int i) { return taskforce_isActive(t, i) != 0; },
            [&](int i) { return taskforce_getName(t, i); });
    }
    // Edge and Side are named by house fields but have no entries here. They give an empty list
    // just as None does, so an empty result does not mean that the field takes no value.
    case FieldList::None:
    case FieldList::Edge:
    case FieldList::Side: break;
    }
    return {};
}

// Puts the "none" choice, if the field has one, ahead of the list's own entries. For the Theme
// field of Basic that is "No theme" valued -1, followed by the themes from 0 up. An unknown field
// number gives an empty list.
std::vector<Choice> fields_choices(const Map& map, const TypeDatabase& db, RecordKind kind, int field,
                                   std::int64_t context)
{
    const FieldInfo* info = fields_info(kind, field);
    if (!info)
        return {};
    std::vector<Choice> out;
    // A null label marks a field without a "none" choice. The value cannot serve as that mark,
    // because 0 is an ordinary entry in many lists.
    if (info->noneLabel)
        out.push_back({info->noneValue, info->noneLabel});
    std::vector<Choice> entries = fields_listChoices(map, db, info->list, context);
    out.insert(out.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    return out;
}

namespace {

// "Unit 12 (QUTANK)": the kind's word, the slot and the type as written.
template <class Table, class Active, class TypeName>
std::vector<RecordName> objectNames(const char* word, const Table& t, int capacity, Active active, TypeName typeName)
{
    std::vector<RecordName> out;
    // The table may hold fewer records than its capacity, so the smaller of the two ends the scan.
    const int end = std::min(capacity, static_cast<int>(t.records.size()));
    for (int i = 0; i < end; ++i)
        if (active(i))
            out.push_back({i, std::string(word) + ' ' + std::to_string(i) + " (" + typeName(i) + ')'});
    return out;
}

} // namespace

std::vector<RecordName> fields_recordsInUse(const Map& map, const TypeDatabase& db, RecordKind kind)
{
    // Takes the choice's value for the record's slot. That holds for the house, trigger, team
    // type, script type and task force lists used below, but not for lists valued by ID.
    const auto fromChoices = [](std::vector<Choice> choices) {
        std::vector<RecordName> out;
        out.reserve(choices.size());
        for (Choice& c : choices)
            out.push_back({static_cast<int>(c.value), std::move(c.label)});
        return out;
    };
    switch (kind) {
    case RecordKind::Basic:
    case RecordKind::SpecialFlags:
    // There is exactly one such record in a map, so it is given as slot 0 with no name to tell it
    // from others.
    case RecordKind::Lighting: return {{0, ""}};
    case RecordKind::House: return fromChoices(fields_listChoices(map, db, FieldList::House));
    case RecordKind::Trigger: return fromChoices(fields_listChoices(map, db, FieldList::Trigger));
    case RecordKind::Teamtype: return fromChoices(fields_listChoices(map, db, FieldList::Teamtype));
    case RecordKind::Scripttype: return fromChoices(fields_listChoices(map, db, FieldList::Scripttype));
    case RecordKind::Taskforce: return fromChoices(fields_listChoices(map, db, FieldList::Taskforce));
    case RecordKind::Unit: {
        const Units& t = map_getUnits(map);
        return objectNames(
            "Unit", t, kUnitCapacity, [&](int i) { return unit_isActive(t, i) != 0; },
            [&](int i) { return unit_getTypeShortName(db, t, i); });
    }
    case RecordKind::Infantry: {
        const Infantry& t = map_getInfantry(map);
        return objectNames(
            "Infantry", t, kInfantryCapacity, [&](int i) { return infantry_isActive(t, i) != 0; },
            [&](int i) { return infantry_getTypeShortName(db, t, i); });
    }
    case RecordKind::Aircraft: {
        const Aircrafts& t = map_getAircrafts(map);
        return objectNames(
            "Aircraft", t, kAircraftCapacity, [&](int i) { return aircraft_isActive(t, i) != 0; },
            [&](int i) { return aircraft_getTypeShortName(db, t, i); });
    }
    case RecordKind::Structure: {
        const Structures& t = map_getStructures(map);
        return objectNames(
            "Building", t, kStructureCapacity, [&](int i) { return structure_isActive(t, i) != 0; },
            [&](int i) { return structure_getTypeShortName(db, t, i); });
    }
    case RecordKind::Terrain: {
        const Terrain& t = map_getTerrain(map);
        // The name getter for terrain takes a type, not a slot, so the slot is first turned into
        // its type.
        return objectNames(
            "Terrain object", t, kTerrainCapacity, [&](int i) { return terrain_isActive(t, i) != 0; },
            [&](int i) { return objectInfo_getTerrainShortName(db, terrain_getType(t, i)); });
    }
    case RecordKind::AITrigger: {
        const AITriggers& t = map_getAITriggers(map);
        std::vector<RecordName> out;
        for (int i = 0; i < kAITriggerCapacity; ++i)
            if (aiTrigger_isActive(t, i))
                out.push_back({i, aiTrigger_getName(db, t, i)});
        return out;
    }
    case RecordKind::VariableName: {
        const VariableNames& t = map_getVariableNames(map);
        std::vector<RecordName> out;
        for (int i = 0; i < kVariableNameCapacity; ++i)
            if (variablename_isActive(t, i))
                out.push_back({i, std::to_string(i) + ": " + variablename_getName(t, i)});
        return out;
    }
    case RecordKind::Waypoint:
    case RecordKind::Celltag:
    case RecordKind::Tube: {
        std::vector<RecordName> out;
        // The word and the capacity are chosen by two separate chains that must agree. In both,
        // the last branch is the tunnel, the only kind left of the three.
        const char* word = kind == RecordKind::Waypoint ? "Waypoint" : kind == RecordKind::Celltag ? "Cell tag" : "Tunnel";
        const int capacity = kind == RecordKind::Waypoint  ? kWaypointCapacity
                             : kind == RecordKind::Celltag ? kCelltagCapacity
                                                           : kTubeCapacity;
        for (int i = 0; i < capacity; ++i)
            if (fields_exists(map, kind, i))
                out.push_back({i, std::string(word) + ' ' + std::to_string(i)});
        return out;
    }
    // These live inside another record and need its slot as well. fields_subRecordsInUse lists the
    // script and task force lines.
    case RecordKind::TriggerEvent:
    case RecordKind::TriggerAction:
    case RecordKind::ScriptLine:
    case RecordKind::TaskforceLine: break;
    }
    return {};
}

// Lists the lines of one script type or task force, named by their position from 0. Any other kind
// gives an empty list, including trigger events and actions. The kind passed is that of the line,
// while the slot is that of the record holding it.
std::vector<RecordName> fields_subRecordsInUse(const Map& map, const TypeDatabase& db, RecordKind kind, int slot)
{
    std::vector<RecordName> out;
    // The holder is tested before its lines are counted. Every kind but ScriptLine is tested as a
    // task force here; kinds that are neither still end with an empty list through the default
    // below.
    if (!fields_exists(map, kind == RecordKind::ScriptLine ? RecordKind::Scripttype : RecordKind::Taskforce, slot))
        return out;
    switch (kind) {
    case RecordKind::ScriptLine: {
        const Scripttypes& s = map_getScripttypes(map);
        const int n = scripttype_getNumLines(s, slot);
        // A line stores the action's ID, so it is turned back into a database index before the
        // name is looked up. This is the reverse of the ScriptAction list, which turns indexes
        // into IDs.
        for (int k = 0; k < n; ++k)
            out.push_back(
                {k, objectInfo_getScriptActionName(db, objectInfo_getIDdScriptAction(db, scripttype_getCommand(s, slot, k)))});
        break;
    }
    case RecordKind::TaskforceLine: {
        const Taskforces& f = map_getTaskforces(map);
        const int n = taskforce_getNumLines(f, slot);
        for (int k = 0; k < n; ++k) {
            const std::optional<std::string> kept = taskforce_getKeptTypeName(f, slot, k);
            // A kept name takes precedence, since such a line has no kind to look up. The count
            // follows in brackets, so three of a type come out as its name and " (3)".
            const std::string name = kept ? *kept : taskforce_kindName(db, taskforce_getKind(f, slot, k));
            out.push_back({k, name + " (" + std::to_string(taskforce_getCount(f, slot, k)) + ')'});
        }
        break;
    }
    default: break;
    }
    return out;
}

} // namespace quib
